// modelgen: the folder the models are written to, and the bitpack
// description (models.bitdesc) that names them.
#pragma once

#include <map>
#include <string>

#include "tools/modelgen/mesh.h"
#include "tools/modelgen/rig.h"

namespace modelgen {

// Sprite parts (type 9) get ids of their own range, so that none lies at a
// drawn model's id + 0x10000 or + 0x30.
constexpr u32 kPartIdBase = 0x60000000;

class Output {
 public:
  explicit Output(std::string folder) : folder_(std::move(folder)) {}

  // A drawn model (type 9) at a game id.
  void object(u32 id, const std::string& name, const Mesh& mesh);
  // A sprite part: a new id of the part range.
  u32 part(const std::string& name, const Mesh& mesh);
  // An animated model (type 7).
  void sprite(u32 id, const std::string& name, const Rig& rig);
  const Mesh* mesh(u32 id) const;

  // Writes models.bitdesc; false with the first error of any step.
  bool finish(std::string& error);
  const std::string& error() const { return error_; }

 private:
  bool write(const std::string& file, const std::string& text);
  std::string folder_;
  std::string description_;
  std::string error_;
  std::map<u32, Mesh> meshes_;
  u32 nextPart_ = kPartIdBase;
};

}  // namespace modelgen
