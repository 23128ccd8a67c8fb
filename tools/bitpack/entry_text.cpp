// Reads the text forms of 3D objects, sprites of both kinds and font images (README.md,
// "Models, sprites and fonts"): one statement a line, words and key=value
// fields, `#` to the end of the line a comment.

#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "engine/resources/entry_types.h"
#include "graphics/entries/font_image.h"
#include "graphics/entries/normal_table_build.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "tools/bitpack/entry_kinds.h"
#include "tools/bitpack/layered_sprite.h"

namespace bitpack {
namespace {

// Splits a text into numbered lists of words and hands them one by one to a statement reader,
// which builds the result in place. Nesting comes from position alone: a vertex, part or key line
// goes into the frame, picture or track opened last before it, so the order of lines matters. The
// first line that fails ends the read with its number in the error string, and checks that need
// the whole text run after the last line. kindEntry() sits on top: it loads a file, picks the
// parser by kind and encodes the parsed value into an Entry.
struct Line {
  int number = 0;
  std::vector<std::string> words;
};

std::vector<Line> lines(const std::string& text) {
  std::vector<Line> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment-only lines are dropped, so the numbers in errors match the
    // lines of the source text.
    ++number;
    // The cut is made wherever `#` stands, even inside a word: `v 1 2 3#4` reads as `v 1 2 3`.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    Line l{number, {}};
    for (std::string w; words >> w;) l.words.push_back(w);
    // Readers can use words[0] without a check because empty lists are dropped here.
    if (!l.words.empty()) out.push_back(std::move(l));
  }
  return out;
}

// Errors name the line; every reader below returns false after setting one.
struct Reader {
  std::string& error;
  int line = 0;
  bool fail(const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
  }
};

// Leaves out untouched on failure, unlike toFloat(). Base 0 takes decimal, 0x hex and octal with a
// leading zero, so "0x10" is 16 and "010" is 8.
bool toNumber(const std::string& text, u32& out) {
  // strtoull turns an empty string into 0 with end at the terminator, which would pass the test
  // below as a valid number.
  if (text.empty()) return false;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // The range test also catches overflow, where strtoull returns its largest value. The sign is
  // tested by hand because strtoull accepts "-1" and wraps it to a huge number.
  if (*end != '\0' || v > 0xFFFFFFFFull || text[0] == '-') return false;
  out = static_cast<u32>(v);
  return true;
}

bool toFloat(const std::string& text, f32& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  // strtof accepts "nan" and "inf" and gives infinity on overflow; isfinite() keeps all of these
  // out of the data. out has been written by then, so it is meaningful only when true is returned.
  return *end == '\0' && std::isfinite(out);
}

// "a,b,c" into n floats.
bool toFloats(const std::string& text, f32* out, size_t n) {
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    const size_t comma = text.find(',', start);
    // A comma must follow each value but the last, so both too few and too many values fail: with
    // n = 3, "1,2" fails at the second value and "1,2,3,4" at the third.
    if ((comma == std::string::npos) != (i + 1 == n)) return false;
    if (!toFloat(text.substr(start, comma - start), out[i])) return false;
    start = comma + 1;
  }
  return true;
}

// key=value fields after the positional words of a line.
struct Fields {
  std::vector<std::pair<std::string, std::string>> items;
  std::vector<std::string> flags;  // words without '='
};

// Splits at the first '=', so a value may itself contain one. Items and flags each keep their
// order on the line, but the order between the two lists is lost.
Fields fields(const std::vector<std::string>& words, size_t from) {
  Fields f;
  for (size_t i = from; i < words.size(); ++i) {
    const size_t eq = words[i].find('=');
    if (eq == std::string::npos) f.flags.push_back(words[i]);
    else f.items.emplace_back(words[i].substr(0, eq), words[i].substr(eq + 1));
  }
  return f;
}

// ---------------------------------------------------------------- 3D objects

struct ObjectText {
  ObjectText(std::string& error, Object3D& object) : r{error}, o(object) {}
  Reader r;
  Object3D& o;
  std::vector<Vec3> normals;  // of the current frame, by the order of its `n` lines
  // Normals are stored as indices into these two built tables. Entry normals use the small one
  // unless the material asks for wide normals; face normals use the large one.
  const std::vector<ZXnormalTableBuild::Normal> small = ZXnormalTableBuild::build(2);
  const std::vector<ZXnormalTableBuild::Normal> large = ZXnormalTableBuild::build(4);

  // Null until the current level has a frame, so a new `level` line closes the previous frame for
  // vertices and groups. The pointer goes into vectors that can grow, so it is fetched again for
  // each statement and must not be kept.
  Frame* frame() { return o.levels.empty() || o.levels.back().frames.empty() ? nullptr : &o.levels.back().frames.back(); }

  // n must already have passed normalIndex(). The result is the index of the nearest table entry,
  // so the exact direction from the text is not kept.
  i32 tableNormal(u32 n, bool wide) {
    const Vec3& v = normals[n];
    return static_cast<i32>(ZXnormalTableBuild::nearest(wide ? large : small, v[0], v[1], v[2]));
  }

  // Groups name a material by its place among the `material` lines, counted from 0, and not by the
  // id read here.
  bool material(const std::vector<std::string>& w) {
    Material m;
    if (w.size() < 2 || !toNumber(w[1], m.id)) return r.fail("material needs an id");
    Fields f = fields(w, 2);
    if (!f.flags.empty()) return r.fail("unknown material word '" + f.flags[0] + "'");
    for (const auto& [key, value] : f.items) {
      // Each key runs its own parser on the value, and an unknown key gives false, so both cases
      // share one error. A repeated key overwrites the earlier value.
      bool ok = key == "emissive"     ? toFloats(value, m.emissive.data(), 3)
                : key == "ambient"    ? toFloats(value, m.ambient.data(), 3)
                : key == "diffuse"    ? toFloats(value, m.diffuse.data(), 3)
                : key == "specular"   ? toFloats(value, m.specular.data(), 3)
                : key == "opacity"    ? toFloat(value, m.opacity)
                : key == "power"      ? toFloat(value, m.power)
                : key == "texture"    ? toNumber(value, m.texture)
                : key == "reflection" ? toNumber(value, m.reflection)
                : key == "flags"      ? toNumber(value, m.flags)
                : key == "pass"       ? toNumber(value, m.pass)
                : key == "uv"         ? (m.uvOverride = toFloats(value, m.uv.data(), 4))
                                      : false;
      if (!ok) return r.fail("bad material field '" + key + "'");
    }
    o.materials.push_back(m);
    return true;
  }

  bool group(const std::vector<std::string>& w) {
    Frame* f = frame();
    u32 material = 0;
    if (!f) return r.fail("group outside a frame");
    if (w.size() < 3 || !toNumber(w[1], material) || material >= o.materials.size())
      return r.fail("group needs a material that is defined");
    Group g;
    g.material = static_cast<u8>(material);
    for (size_t i = 2; i < w.size(); ++i) {
      if (w[i] == "list") g.flags |= ZXgroupLists;
      else if (w[i] == "fan") g.flags |= ZXgroupFans;
      else if (w[i] == "strip") continue;
      else if (w[i] == "gouraud") g.flags |= ZXgroupGouraud;
      else if (w[i] == "flat") g.flags |= ZXgroupFlatWhenClipped;
      else return r.fail("unknown group word '" + w[i] + "'");
    }
    f->groups.push_back(g);
    return true;
  }

  bool normalIndex(const std::string& text, u32& n) {
    // Normals count from 0 in the order of the frame's `n` lines, and those lines must come before
    // the primitive that uses them.
    if (!toNumber(text, n) || n >= normals.size()) return r.fail("normal '" + text + "' is not defined");
    return true;
  }

  // An entry: V, V/T, with *N lit by normal N of the frame.
  bool entry(const std::string& word, const Material& m, VertexEntry& e) {
    std::string text = word;
    // The normal is cut off first, so that only V or V/T is left to split. "3/7*2" gives normal 2,
    // then vertex 3 and texture coordinate 7.
    if (size_t star = text.find('*'); star != std::string::npos) {
      u32 n;
      if (!normalIndex(text.substr(star + 1), n)) return false;
      // The same normal yields a different index in each table, so the table must follow the
      // material's flag.
      e.normal = tableNormal(n, m.flags & ZXmatFlagWideNormals);
      text.resize(star);
    }
    u32 vertex = 0, uv = 0;
    const size_t slash = text.find('/');
    // Without a slash, substr(0, npos) is the whole text, so plain "3" takes the same path as
    // "3/7".
    if (!toNumber(text.substr(0, slash), vertex) || vertex >= frame()->positions.size())
      return r.fail("vertex '" + word + "' is not defined");
    e.vertex = static_cast<u16>(vertex);
    // Compares two truths: a slash is present, and the material has a texture. "3" with a textured
    // material fails just as "3/7" does with an untextured one.
    if ((slash != std::string::npos) != (m.texture != 0))
      return r.fail("entry '" + word + "': texture coordinates go with textured materials only, and always");
    if (slash != std::string::npos) {
      if (!toNumber(text.substr(slash + 1), uv)) return r.fail("bad entry '" + word + "'");
      // One index serves every texture-coordinate set of the frame, so it has to exist in each of
      // them.
      for (const UvSet& set : frame()->uvSets)
        if (uv >= set.coords.size()) return r.fail("texture coordinate " + text.substr(slash + 1) + " is not defined");
      e.uv = static_cast<u16>(uv);
      e.shortUv = uv < 256;
    }
    return true;
  }

  bool primitive(const std::vector<std::string>& w) {
    Frame* f = frame();
    if (!f || f->groups.empty()) return r.fail("prim outside a group");
    Group& g = f->groups.back();
    const Material& m = o.materials[g.material];
    Primitive p;
    // Collects what belongs to the entry being built. `face=` and `side=` words come before their
    // entry word, which completes it; the reset after the push keeps them from passing on to the
    // next entry.
    VertexEntry next;
    for (size_t i = 1; i < w.size(); ++i) {
      u32 n = 0;
      if (w[i].rfind("face=", 0) == 0) {
        if (!normalIndex(w[i].substr(5), n)) return false;
        // Face normals take the large table whatever the material's flags say.
        next.face = tableNormal(n, true);
      } else if (w[i].rfind("side=", 0) == 0) {
        if (!toNumber(w[i].substr(5), n) || n > 0xFFFF) return r.fail("bad side item");
        next.side = static_cast<i32>(n);
      } else {
        if (!entry(w[i], m, next)) return false;
        p.entries.push_back(next);
        next = VertexEntry();
      }
    }
    // Fans win when a group has both words: only a group with the list flag and without the fan
    // flag follows the list rules.
    const bool list = (g.flags & (ZXgroupFans | ZXgroupLists)) == ZXgroupLists;
    const size_t n = p.entries.size();
    // Lists hold separate triangles, hence the multiple of three: 7 entries are fine for a strip
    // but not for a list. With the limit of 512 given in the message, the longest list that passes
    // has 510.
    if (n < 3 || n > (list ? ZXprimListMax : ZXprimStripMax) || (list && n % 3))
      return r.fail("a primitive holds 3 to 170 entries, a list up to 512 in threes");
    // A negative normal marks an entry without `*N`; later entries may stay unlit, the first may
    // not.
    if (p.entries[0].normal < 0) return r.fail("the first entry of a primitive must be lit (*N)");
    if (g.primitives.size() == 255) return r.fail("more than 255 primitives in a group");
    g.primitives.push_back(std::move(p));
    return true;
  }

  bool statement(const std::vector<std::string>& w) {
    const std::string& key = w[0];
    Frame* f = frame();
    if (key == "billboard" && w.size() == 1) {
      o.billboard = true;
    } else if (key == "material") {
      return material(w);
    } else if (key == "sphere") {
      Sphere s;
      if (w.size() != 6 || !toNumber(w[1], s.id) || !toFloat(w[2], s.centre[0]) || !toFloat(w[3], s.centre[1]) ||
          !toFloat(w[4], s.centre[2]) || !toFloat(w[5], s.radius))
        return r.fail("sphere needs: ID X Y Z RADIUS");
      o.spheres.push_back(s);
    } else if (key == "level") {
      Level l;
      if (w.size() > 2 || (w.size() == 2 && !toFloat(w[1], l.bound))) return r.fail("level takes a bound");
      if (o.levels.size() == ZXobj3LevelMax) return r.fail("more than 8 levels");
      o.levels.push_back(l);
    } else if (key == "frame") {
      if (o.levels.empty()) return r.fail("frame outside a level");
      Frame fr;
      Fields fs = fields(w, 1);
      for (const auto& [k, v] : fs.items)
        if (k != "encoding" || !toNumber(v, fr.encoding) ||
            (fr.encoding != ZXvertexPacked10 && fr.encoding != ZXvertexShort16 && fr.encoding != ZXvertexFloat32))
          return r.fail("frame takes encoding=10, 16 or 32");
      if (!fs.flags.empty()) return r.fail("frame takes encoding=10, 16 or 32");
      o.levels.back().frames.push_back(fr);
      // Normal indices start again at 0 in each frame. The list is only a lookup for `prim` lines
      // and is not part of the object.
      normals.clear();
    } else if (key == "v" || key == "n") {
      Vec3 v;
      if (!f || w.size() != 4 || !toFloat(w[1], v[0]) || !toFloat(w[2], v[1]) || !toFloat(w[3], v[2]))
        return r.fail(key + " needs a frame and X Y Z");
      if (key == "v") {
        // Keeps vertex numbers within the limit of the entry index, which entry() then relies on
        // when it narrows them to 16 bits.
        if (f->positions.size() == ZXentryIndexLimit) return r.fail("more than 2048 vertices");
        f->positions.push_back(v);
      } else {
        normals.push_back(v);
      }
    } else if (key == "uvset") {
      UvSet set;
      if (!f || w.size() < 2 || w.size() > 3 || !toNumber(w[1], set.id) || (w.size() == 3 && w[2] != "packed"))
        return r.fail("uvset needs a frame and an id, and takes 'packed'");
      // A third word can only be "packed" after the test above, so the count alone decides.
      set.packed = w.size() == 3;
      f->uvSets.push_back(set);
    } else if (key == "uv") {
      std::array<f32, 2> c;
      if (!f || f->uvSets.empty() || w.size() != 3 || !toFloat(w[1], c[0]) || !toFloat(w[2], c[1]))
        return r.fail("uv needs a uvset and U V");
      f->uvSets.back().coords.push_back(c);
    } else if (key == "group") {
      return group(w);
    } else if (key == "prim") {
      return primitive(w);
    } else {
      return r.fail("unknown line '" + key + "'");
    }
    return true;
  }

  // Holds the checks that need the complete object. The first level's first frame sets the
  // pattern: if it has two texture-coordinate sets, every frame of every level must have two.
  bool finish() {
    if (o.levels.empty()) return r.fail("an object needs a level");
    const Level& first = o.levels[0];
    if (first.frames.empty()) return r.fail("a level needs a frame");
    for (const Level& l : o.levels) {
      if (l.frames.size() != first.frames.size()) return r.fail("every level needs as many frames as the first");
      for (const Frame& fr : l.frames)
        if (fr.uvSets.size() != first.frames[0].uvSets.size())
          return r.fail("every frame needs as many texture-coordinate sets as the first");
    }
    return true;
  }
};

// ---------------------------------------------------------------- sprites

// Op words: tx= ty= tz= (translate), sx= sy= sz= (scale), rx= ry= rz= (rotate,
// radians), billboard, pN=V (the parameter of slot N, V when not supplied).
bool spriteOp(const std::string& word, u32& out) {
  // Stored as a rotation about the special axis with value 1, so it needs no op kind of its own.
  if (word == "billboard") {
    out = opWord(opRotate, axisSpecial, 1.0f);
    return true;
  }
  const size_t eq = word.find('=');
  f32 value;
  if (eq == std::string::npos || !toFloat(word.substr(eq + 1), value)) return false;
  const std::string name = word.substr(0, eq);
  u32 slot;
  // Tested before the two-letter names because "p3" is also two characters long. The slot is held
  // below 32 but is not compared with the parameters defined so far.
  if (name.size() > 1 && name[0] == 'p' && toNumber(name.substr(1), slot) && slot < 32) {
    out = opWordParameter(slot, value);
    return true;
  }
  if (name.size() != 2) return false;
  // 99 marks a letter that is not known. "tx=2.5" becomes a translate op on the x axis with 2.5,
  // while "qx=1" is refused two lines below.
  const u32 kind = name[0] == 't' ? opTranslate : name[0] == 's' ? opScale : name[0] == 'r' ? opRotate : 99;
  const u32 axis = name[1] == 'x' ? axisX : name[1] == 'y' ? axisY : name[1] == 'z' ? axisZ : 99;
  if (kind == 99 || axis == 99) return false;
  out = opWord(kind, axis, value);
  return true;
}

struct SpriteText {
  Reader r;
  Sprite& s;

  bool part(const std::vector<std::string>& w, bool marker) {
    if (s.pictures.empty()) return r.fail("part outside a picture");
    SpritePicture& picture = s.pictures.back();
    SpritePart p;
    u32 a = 0, b = 0;
    // The move marker (kind 0, id 0) carries the sprite's own displacement.
    const bool move = marker && w.size() > 1 && w[1] == "move";
    if (marker && !move) {
      const std::string& kind = w.size() > 1 ? w[1] : "";
      // Markers reuse two fields of the part: uvSetOrKind holds the marker's kind and frameOrId
      // its id, which is why the id must fit in a byte.
      a = kind == "checkpoint" ? ZXmarkerCheckPoint : kind == "first" ? ZXmarkerFirstCallback
          : kind == "second"   ? ZXmarkerSecondCallback : 0;
      if (a == 0 || w.size() < 3 || !toNumber(w[2], b) || b > 255)
        return r.fail("marker needs: checkpoint|first|second ID, or move");
      p.uvSetOrKind = static_cast<u8>(a);
      p.frameOrId = static_cast<u8>(b);
    } else if (!marker) {
      if (w.size() < 2 || !toNumber(w[1], a) || a >= s.objects.size()) return r.fail("part needs an object slot");
      p.object = static_cast<u8>(a);
    }
    // Skips the words already read: `part SLOT` and `marker move` take two, `marker KIND ID`
    // three.
    Fields f = fields(w, move ? 2 : marker ? 3 : 2);
    for (const auto& [key, value] : f.items) {
      u32 v = 0, op = 0;
      if (key == "parent" || key == "uv" || key == "frame" || key == "opacity") {
        // All four fields are stored in single bytes, so the limit is tested once for them
        // together.
        if (!toNumber(value, v) || v > 255) return r.fail("bad part field '" + key + "'");
        if (key == "parent") {
          // The new part is not in the list yet, so with two parts read, 0, 1 and 2 pass and 3
          // fails. Layers of the second kind count differently and would refuse 2 there.
          if (v > picture.parts.size()) return r.fail("a part's parent must come before it");
          p.parent = static_cast<u8>(v);
        } else if (key == "opacity") {
          p.opacity = static_cast<u8>(v);
        } else if (marker) {
          return r.fail("markers take no '" + key + "'");
        } else {
          (key == "uv" ? p.uvSetOrKind : p.frameOrId) = static_cast<u8>(v);
        }
      } else if (spriteOp(key + "=" + value, op)) {
        p.ops.push_back(op);
      } else {
        return r.fail("bad part field '" + key + "'");
      }
    }
    for (const std::string& word : f.flags) {
      u32 op;
      // `billboard` is the only word without '=' that spriteOp() accepts, and it joins the ops
      // after those written as key=value.
      if (!spriteOp(word, op)) return r.fail("unknown part word '" + word + "'");
      p.ops.push_back(op);
    }
    if (p.ops.size() > 15) return r.fail("at most 15 ops a part");
    if (picture.parts.size() == ZXsprPartMax) return r.fail("more than 255 parts in a picture");
    picture.parts.push_back(std::move(p));
    return true;
  }

  // A branch whose condition fails on a word count or a number falls through to the error at the
  // end, so a malformed known line and an unknown word share one message.
  bool statement(const std::vector<std::string>& w) {
    const std::string& key = w[0];
    u32 a = 0, b = 0;
    f32 x = 0, y = 0;
    if (key == "duration" && w.size() == 2 && toFloat(w[1], s.duration)) return true;
    if (key == "flags") {
      for (size_t i = 1; i < w.size(); ++i) {
        if (w[i] == "kinds") s.flags |= ZXspr1Kinds;
        else if (w[i] == "blend") s.flags |= ZXspr1Blend;
        else if (w[i] == "pictureframes") s.flags |= ZXspr1PictureFrame;
        else return r.fail("unknown flag '" + w[i] + "'");
      }
      return true;
    }
    if (key == "box" && w.size() == 7) {
      for (int i = 0; i < 3; ++i)
        if (!toFloat(w[1 + i], s.boxMin[i]) || !toFloat(w[4 + i], s.boxMax[i])) return r.fail("bad box");
      return true;
    }
    if (key == "object" && w.size() >= 2 && toNumber(w[1], a)) {
      SpriteObject o{a, 0};
      if (w.size() == 3 && (w[2].rfind("kind=", 0) != 0 || !toNumber(w[2].substr(5), o.kind) || o.kind > 15))
        return r.fail("object takes kind=0..15");
      if (w.size() > 3) return r.fail("object takes kind=0..15");
      s.objects.push_back(o);
      return true;
    }
    if (key == "param" && w.size() == 3 && toNumber(w[1], a)) {
      u32 op;
      if (!spriteOp(w[2], op) || s.params.size() == ZXspr1ParamMax) return r.fail("param needs ID OP, 16 at most");
      s.params.push_back({a, op});
      return true;
    }
    if (key == "texanim" && w.size() == 2 && toNumber(w[1], s.texAnimBase)) return true;
    if (key == "texrange" && (w.size() == 3 || (w.size() == 4 && w[3] == "forward")) && toNumber(w[1], a) &&
        a < 16 && toNumber(w[2], b)) {
      // The bound of 16 on a guards this index. `texrange 3 8 forward` puts 8 and the forward flag
      // into slot 3, and a later line for the same slot replaces it.
      s.texAnims[a] = {b, w.size() == 4 ? ZXtexAnimForward : 0u};
      return true;
    }
    if (key == "picture" && w.size() == 2 && toFloat(w[1], x)) {
      s.pictures.push_back({x, {}});
      return true;
    }
    if (key == "part" || key == "marker") return part(w, key == "marker");
    if (key == "sequence" && (w.size() == 4 || (w.size() == 5 && w[4] == "loop")) && toNumber(w[1], a) &&
        toFloat(w[2], x) && toFloat(w[3], y)) {
      s.sequences.push_back({a, x, y, w.size() == 5 ? ZXsequenceLoops : 0u});
      return true;
    }
    if (key == "shot" && w.size() == 2 && toFloat(w[1], x)) {
      s.shots.push_back(x);
      return true;
    }
    if (key == "event" && w.size() >= 3 && toFloat(w[1], x) && toNumber(w[2], a)) {
      SpriteEvent e{x, a, 0, 0};
      for (size_t i = 3; i < w.size(); ++i) {
        // An accepted `volume=` needs no branch of its own: toFloat() has stored the value by the
        // time the condition turns out false.
        if (w[i] == "silent") e.flags |= ZXeventSilent;
        else if (w[i].rfind("volume=", 0) != 0 || !toFloat(w[i].substr(7), e.volume)) return r.fail("bad event word");
      }
      s.events.push_back(e);
      return true;
    }
    return r.fail("unknown or malformed line '" + key + "'");
  }
};

// ---------------------------------------------------------------- layered sprites

// Sprites of the second kind: the lines they share with the first kind
// (duration, box, texanim, texrange, sequence, shot, event) read as there;
// param, layer, marker, track and key are their own.
struct LayeredText {
  LayeredText(std::string& error, LayeredSprite& sprite) : r{error}, s(sprite) {}
  Reader r;
  LayeredSprite& s;
  Sprite common;
  // Must be declared after r and common, since members are initialised in that order and this one
  // takes both. It gets its own copy of the Reader, sharing the error string but not the line
  // number.
  SpriteText commonText{r, common};

  SpriteLayer* layer() { return s.layers.empty() ? nullptr : &s.layers.back(); }

  bool parent(const std::string& value, SpriteLayer& l) {
    u32 v = 0;
    // Layers count from 0 and the new one is not in the list yet, so a layer cannot be its own
    // parent and parents come before their children.
    if (!toNumber(value, v) || v >= s.layers.size()) return r.fail("a layer's parent must come before it");
    l.parent = static_cast<i32>(v);
    return true;
  }

  bool newLayer(const std::vector<std::string>& w, bool marker) {
    if (s.layers.size() == ZXsprLayerMax) return r.fail("more than 255 layers");
    SpriteLayer l;
    size_t from = 1;
    if (marker) {
      const std::string kind = w.size() > 1 ? w[1] : "";
      u32 id = 0;
      l.markerKind = kind == "checkpoint" ? ZXmarkerCheckPoint : kind == "first" ? ZXmarkerFirstCallback
                     : kind == "second"   ? ZXmarkerSecondCallback : 0;
      // `move` and an unknown word both give kind 0, so the word itself has to be compared to tell
      // them apart. Only the other three kinds need an id.
      if ((l.markerKind == 0 && kind != "move") || (kind != "move" && (w.size() < 3 || !toNumber(w[2], id))))
        return r.fail("marker needs: checkpoint|first|second ID, or move");
      l.markerId = id;
      from = kind == "move" ? 2 : 3;
    }
    Fields f = fields(w, from);
    for (const auto& [key, value] : f.items) {
      u32 v = 0;
      if (key == "parent") {
        if (!parent(value, l)) return false;
      } else if (key == "object" && !marker && toNumber(value, v) && v != 0) {
        l.object = v;
      } else if (key == "kind" && !marker && toNumber(value, v) && v <= 15) {
        // kind holds this number from 0 to 15 together with the billboard bit, which the flag loop
        // adds.
        l.kind |= v;
      } else {
        return r.fail("bad layer field '" + key + "'");
      }
    }
    for (const std::string& word : f.flags) {
      if (word != "billboard" || marker) return r.fail("unknown layer word '" + word + "'");
      l.kind |= ZXlayerBillboard;
    }
    if (!marker && l.object == 0) return r.fail("a layer needs object=ID (markers draw nothing)");
    s.layers.push_back(std::move(l));
    return true;
  }

  // track translate:x rotate:y@0 ...: the channels, @N their parameter slot.
  bool track(const std::vector<std::string>& w) {
    if (!layer()) return r.fail("track outside a layer");
    PoseTrack t;
    for (size_t i = 1; i < w.size(); ++i) {
      const std::string& c = w[i];
      const size_t colon = c.find(':'), at = c.find('@');
      // Exactly one axis character may follow the colon. In "rotate:y@0" the colon is at 6 and the
      // @ at 8, so 6 + 2 fits; without a slot the text must end there. This also makes c[colon +
      // 1] a valid read.
      if (colon == std::string::npos || colon + 2 != (at == std::string::npos ? c.size() : at))
        return r.fail("channel '" + c + "' is not KIND:AXIS[@SLOT]");
      const std::string kind = c.substr(0, colon);
      const char axis = c[colon + 1];
      PoseChannel ch;
      ch.kind = kind == "translate" ? channelTranslate : kind == "rotate" ? channelRotate : kind == "scale" ? channelScale : 9;
      ch.axis = axis == 'x' ? 0 : axis == 'y' ? 1 : axis == 'z' ? 2 : 9;
      if (ch.kind == 9 || ch.axis == 9) return r.fail("channel '" + c + "' is not KIND:AXIS[@SLOT]");
      if (at != std::string::npos) {
        u32 slot = 0;
        // The slot counts the `param` lines read so far, so they must come before the tracks that
        // use them.
        if (!toNumber(c.substr(at + 1), slot) || slot >= s.params.size())
          return r.fail("channel '" + c + "': its parameter slot is not defined");
        ch.parameter = static_cast<i32>(slot);
      }
      t.channels.push_back(ch);
    }
    if (t.channels.empty()) return r.fail("a track needs channels");
    layer()->tracks.push_back(std::move(t));
    return true;
  }

  // key TIME hold|linear|cubic V... [tangents=a,b,c,d]
  bool key(const std::vector<std::string>& w) {
    // Keys go to the newest track of the newest layer, so after a `layer` line a new `track` is
    // needed first.
    if (!layer() || layer()->tracks.empty()) return r.fail("key outside a track");
    PoseTrack& t = layer()->tracks.back();
    PoseKey k;
    if (w.size() < 3 || !toFloat(w[1], k.time)) return r.fail("key needs TIME MODE VALUES");
    k.mode = w[2] == "hold" ? keyHold : w[2] == "linear" ? keyLinear : w[2] == "cubic" ? keyCubic : 9;
    if (k.mode == 9) return r.fail("a key's mode is hold, linear or cubic");
    for (size_t i = 3; i < w.size(); ++i) {
      // Tangents may stand anywhere after the mode and do not count as a value, so the check
      // against the channel count still holds.
      if (w[i].rfind("tangents=", 0) == 0) {
        if (!toFloats(w[i].substr(9), k.weights.data(), 4)) return r.fail("tangents needs four weights");
        k.tangents = true;
        continue;
      }
      f32 v = 0;
      if (!toFloat(w[i], v)) return r.fail("bad key value '" + w[i] + "'");
      k.values.push_back(v);
    }
    // Values match channels by position: a track `translate:x rotate:y` needs exactly two values
    // in each key.
    if (k.values.size() != t.channels.size()) return r.fail("a key needs one value per channel");
    // Two keys may have the same time; only going backwards fails.
    if (!t.keys.empty() && k.time < t.keys.back().time) return r.fail("keys go in time order");
    t.keys.push_back(std::move(k));
    return true;
  }

  bool statement(const std::vector<std::string>& w) {
    const std::string& word = w[0];
    u32 a = 0;
    if (word == "param") {
      if (w.size() != 2 || !toNumber(w[1], a) || s.params.size() == ZXspr2ParamMax)
        return r.fail("param needs an ID, 16 at most");
      s.params.push_back(a);
      return true;
    }
    if (word == "layer" || word == "marker") return newLayer(w, word == "marker");
    if (word == "track") return track(w);
    if (word == "key") return key(w);
    // commonText would accept these words and store them in common, from where finish() does not
    // copy them, so they are refused before it sees them.
    if (word == "flags" || word == "object" || word == "picture" || word == "part")
      return r.fail("'" + word + "' belongs to sprites of the first kind");
    // commonText has its own Reader, which eachLine() does not update, so without this its errors
    // would name the wrong line.
    commonText.r.line = r.line;
    return commonText.statement(w);
  }

  // Moves over the statements read by commonText; until then they are only in common. A new shared
  // statement needs its field copied here too, or it is read and then lost.
  void finish() {
    s.duration = common.duration;
    s.boxMin = common.boxMin;
    s.boxMax = common.boxMax;
    s.texAnimBase = common.texAnimBase;
    s.texAnims = common.texAnims;
    s.sequences = common.sequences;
    s.shots = common.shots;
    s.events = common.events;
  }
};

// r must be the Reader that f reports through, or the errors would carry no current line.
bool eachLine(const std::string& text, Reader& r, const std::function<bool(const std::vector<std::string>&)>& f) {
  for (const Line& l : lines(text)) {
    r.line = l.number;
    if (!f(l.words)) return false;
  }
  return true;
}

}  // namespace

bool parseObject(const std::string& text, Object3D& out, std::string& error) {
  // Starts from an empty object, so nothing is left from an earlier use. After a failure out holds
  // whatever was read up to that line.
  out = Object3D();
  ObjectText t(error, out);
  // finish() runs only when every line was accepted, so its message cannot replace an earlier one.
  return eachLine(text, t.r, [&](const auto& w) { return t.statement(w); }) && t.finish();
}

bool parseSprite(const std::string& text, Sprite& out, std::string& error) {
  out = Sprite();
  SpriteText t{{error}, out};
  return eachLine(text, t.r, [&](const auto& w) { return t.statement(w); });
}

bool parseLayeredSprite(const std::string& text, LayeredSprite& out, std::string& error) {
  out = LayeredSprite();
  LayeredText t(error, out);
  if (!eachLine(text, t.r, [&](const auto& w) { return t.statement(w); })) return false;
  t.finish();
  return true;
}

bool parseFontImage(const std::string& text, const std::string& folder, FontImage& out,
                    std::vector<std::string>& inputs, std::string& error) {
  out = FontImage();
  Reader r{error};
  bool texels = false;
  const bool ok = eachLine(text, r, [&](const std::vector<std::string>& w) {
    u32 a = 0, b = 0, c = 0, d = 0;
    // A width of at least 2 leaves 0 free to mean that no `size` line was seen, which is tested at
    // the end.
    if (w[0] == "size" && w.size() == 3 && toNumber(w[1], a) && toNumber(w[2], b) && a >= 2 && a <= 0xFFFF &&
        b <= 0xFFFF) {
      out.width = static_cast<u16>(a);
      out.height = static_cast<u16>(b);
    } else if (w[0] == "cell" && w.size() == 2 && toNumber(w[1], a) && a <= 255) {
      out.cellHeight = static_cast<u8>(a);
    } else if (w[0] == "flags") {
      for (size_t i = 1; i < w.size(); ++i) {
        if (w[i] == "blended") out.flags |= ZXfontFlagBlended;
        else if (w[i] == "unmapped") out.flags |= ZXfontFlagUnmapped;
        else if (toNumber(w[i], a)) out.flags |= a;
        else return r.fail("unknown flag '" + w[i] + "'");
      }
    } else if (w[0] == "texels" && w.size() == 2) {
      // A relative name is taken from the folder of the font's text: "a.raw" in folder "fonts"
      // becomes "fonts/a.raw". An absolute path is used as written.
      const std::string path = w[1][0] == '/' || folder.empty() ? w[1] : folder + "/" + w[1];
      // Recorded before the read, so a file that cannot be opened is listed as well.
      inputs.push_back(path);
      if (!readFile(path, out.texels)) return r.fail("cannot read " + path);
      texels = true;
    } else if (w[0] == "glyph" && w.size() == 5 && toNumber(w[1], a) && toNumber(w[2], b) && toNumber(w[3], c) &&
               toNumber(w[4], d)) {
      // Also bounds the resize below. The tighter limit for mapped fonts has to wait, since a
      // `flags` line may come later.
      if (a >= ZXfontUnmappedGlyphs) return r.fail("glyph index beyond 255");
      // Glyph lines may come in any order. Starting with glyph 5 makes six entries, and 0 to 4
      // keep their defaults until their own lines set them.
      if (out.glyphs.size() <= a) out.glyphs.resize(a + 1);
      out.glyphs[a] = {b, c, d};
    } else {
      return r.fail("unknown or malformed line '" + w[0] + "'");
    }
    return true;
  });
  if (!ok) return false;
  // From here on the checks depend on several lines together, and these can stand in any order in
  // the text.
  const u32 glyphs = out.flags & ZXfontFlagUnmapped ? ZXfontUnmappedGlyphs : ZXfontMappedGlyphs;
  if (out.glyphs.size() > glyphs) return r.fail("a mapped font has glyphs 0 to 137");
  if (out.width == 0) return r.fail("a font needs its size");
  // 0x80000 is tested first and gives 4 bytes a texel even if bits of 0x70002 are set too. A font
  // of 64 by 32 then needs 8192 bytes, or 4096 and 2048 in the other two cases.
  const size_t texelBytes = out.flags & 0x80000 ? 4 : out.flags & 0x70002 ? 2 : 1;
  // A font without a `texels` line gets zeroed texels of the right size. Widening the width first
  // keeps the product out of int, which two 16-bit sides could overflow.
  if (!texels) out.texels.assign(size_t{out.width} * out.height * texelBytes, 0);
  if (out.texels.size() != size_t{out.width} * out.height * texelBytes)
    return r.fail("the texels do not fill the font's size");
  return true;
}

// inputs collects the paths the entry is built from: the text itself and, for a font, its texel
// file. e is meaningful only when true is returned.
bool kindEntry(const std::string& kind, const std::string& path, Entry& e, std::vector<std::string>& inputs,
               std::string& error) {
  Bytes file;
  inputs.push_back(path);
  if (!readFile(path, file)) {
    error = "cannot read " + path;
    return false;
  }
  const std::string text(file.begin(), file.end());
  std::string problem;
  bool ok = false;
  if (kind == "object") {
    Object3D o;
    ok = parseObject(text, o, problem);
    e.type = ZXbitTypeObject, e.version = ZXbitVersionObject, e.data = objectData(o);
  } else if (kind == "sprite") {
    Sprite s;
    ok = parseSprite(text, s, problem);
    e.type = ZXbitTypeSprite, e.version = ZXbitVersionSprite, e.data = spriteData(s);
  } else if (kind == "layered") {
    LayeredSprite s;
    ok = parseLayeredSprite(text, s, problem);
    e.type = ZXbitTypeLayeredSprite, e.version = ZXbitVersionSprite, e.data = layeredSpriteData(s);
  } else if (kind == "font") {
    const size_t slash = path.rfind('/');
    FontImage f;
    // Texel names are relative to the font's own folder. A path without a slash passes an empty
    // folder, and the name is then used as it stands.
    ok = parseFontImage(text, slash == std::string::npos ? "" : path.substr(0, slash), f, inputs, problem);
    e.type = ZXbitTypeFontImage, e.version = ZXbitVersionFontImage, e.data = fontImageData(f);
  } else {
    problem = "unknown kind";
  }
  if (!ok) error = path + ": " + problem;
  return ok;
}

}  // namespace bitpack
