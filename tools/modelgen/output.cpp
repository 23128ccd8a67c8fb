/*
 * Writes each model to its own text file and gathers an entry line for it, which finish() writes
 * out last as models.bitdesc. Objects must come before the sprites that use them, since sprite()
 * looks its parts up among the meshes kept by object(). The first error sticks: after it write()
 * does nothing.
 */
#include "tools/modelgen/output.h"

#include <cstdio>

namespace modelgen {

bool Output::write(const std::string& file, const std::string& text) {
  if (!error_.empty()) return false;
  const std::string path = folder_ + "/" + file;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
    error_ = "cannot write " + path;
    if (f) std::fclose(f);
    return false;
  }
  std::fclose(f);
  return true;
}

void Output::object(u32 id, const std::string& name, const Mesh& mesh) {
  std::string text, problem;
  if (!objectText(mesh, name, text, problem)) {
    if (error_.empty()) error_ = name + ": " + problem;
    return;
  }
  const std::string file = name + ".object";
  if (!write(file, text)) return;
  // Kept only once the file is written, so a failed object stays unknown to mesh().
  meshes_[id] = mesh;
  char line[256];
  std::snprintf(line, sizeof line, "entry 0x%08x object=%s method=2 name=\"models/%s\"\n", id, file.c_str(),
                name.c_str());
  description_ += line;
}

u32 Output::part(const std::string& name, const Mesh& mesh) {
  // The id is used up and returned even if object() fails; the failure shows only in error_.
  const u32 id = nextPart_++;
  object(id, "part-" + name, mesh);
  return id;
}

const Mesh* Output::mesh(u32 id) const {
  auto it = meshes_.find(id);
  return it == meshes_.end() ? nullptr : &it->second;
}

void Output::sprite(u32 id, const std::string& name, const Rig& rig) {
  for (const RigPart& p : rig.parts)
    if (!mesh(p.object) && error_.empty()) error_ = name + ": a part names a model that was not made";
  if (!error_.empty()) return;
  // The dereference relies on the loop above having found a mesh for each part.
  const std::string text = spriteText(rig, name, [this](u32 object, V3& low, V3& high) { mesh(object)->bounds(low, high); });
  const std::string file = name + ".sprite";
  if (!write(file, text)) return;
  char line[256];
  std::snprintf(line, sizeof line, "entry 0x%08x sprite=%s method=2 name=\"models/%s\"\n", id, file.c_str(),
                name.c_str());
  description_ += line;
}

bool Output::finish(std::string& error) {
  write("models.bitdesc", "# Made by modelgen: every model of the game but the hand-written ones.\n" + description_);
  error = error_;
  return error_.empty();
}

}  // namespace modelgen
