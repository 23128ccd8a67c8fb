// Reads an archive description (format in README.md).

#include <cctype>
#include <cstdlib>

#include "engine/resources/entry_types.h"
#include "tools/bitpack/bitpack.h"
#include "tools/bitpack/entry_kinds.h"

namespace bitpack {
namespace {

// Turns the text of a description into an Archive, one line at a time. parseDescription cuts the
// text into lines, splitLine cuts a line into these key and value pairs, and the first key picks
// the function that reads the rest. A bare word is a key with an empty value, which is how ids and
// paths without a key arrive. The line functions check all their fields before they add an entry,
// and report failure through a message that parseDescription prefixes with the line number.
struct Field {
  std::string key;
  std::string value;
};

// Splits a line into words and key=value fields; a value may be quoted, with
// the escapes \n \r \t \\ \" and \xHH.
bool splitLine(const std::string& line, std::vector<Field>& fields, std::string& error) {
  size_t i = 0;
  while (true) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // A # opens a comment only where a field would start; inside a key or value, as in file=a#b,
    // it is an ordinary character. A blank or comment line ends here with no fields.
    if (i >= line.size() || line[i] == '#') return true;
    Field f;
    while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '=')
      f.key += line[i++];
    // Without this = the value stays empty, so "5" and "5=" give the same field.
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char c = line[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          // An escaped quote is consumed here and so never reaches the test that closes the value.
          // Characters without a meaning of their own, the backslash and the quote among them,
          // stand for themselves.
          if (c == '\\' && i < line.size()) {
            char e = line[i++];
            switch (e) {
              case 'n': c = '\n'; break;
              case 'r': c = '\r'; break;
              case 't': c = '\t'; break;
              case 'x':
                // i is already past the x, so the digits are at i and i + 1, and i + 2 may equal
                // the line's length.
                if (i + 2 > line.size()) {
                  error = "\\x needs two hex digits";
                  return false;
                }
                c = static_cast<char>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16));
                i += 2;
                break;
              default: c = e; break;
            }
          }
          f.value += c;
        }
        if (!closed) {
          error = "unterminated quoted value";
          return false;
        }
      } else {
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) f.value += line[i++];
      }
    }
    // No space is needed after a closing quote: a="b"c gives field a and then field c.
    fields.push_back(f);
  }
}

// Base 0 takes decimal, 0x for hex and a leading 0 for octal, so 010 is 8. The text must be used
// up to its end, and out changes only on success. Values too big for 64 bits come back as the
// largest one, which is above the limits passed in this file.
bool number(const std::string& text, u64 limit, u32& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  if (*end != '\0' || v > limit) return false;
  out = static_cast<u32>(v);
  return true;
}

// Appends to out, two digits a byte: "0aFF" adds 10 and 255. Empty text is good and adds nothing.
// On a bad digit the bytes before it have already been added.
bool hexBytes(const std::string& text, Bytes& out) {
  if (text.size() % 2) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i])) || !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
      return false;
    out.push_back(static_cast<u8>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)));
  }
  return true;
}

// "data" and "a.bin" give "data/a.bin"; a path that starts with / ignores the folder.
std::string pathIn(const std::string& folder, const std::string& path) {
  if (path.empty() || path[0] == '/' || folder.empty()) return path;
  return folder + "/" + path;
}

bool archiveLine(const std::vector<Field>& f, Archive& archive, std::string& error) {
  if (f.size() < 2 || (f[1].key != "long" && f[1].key != "short")) {
    error = "archive needs the form: long or short";
    return false;
  }
  // Set before the loop, which refuses every further field for the short form.
  archive.shortHeader = f[1].key == "short";
  for (size_t k = 2; k < f.size(); ++k) {
    u32* target = f[k].key == "unit" ? &archive.offsetUnit
                  : f[k].key == "spare" ? &archive.spareSlots
                  : f[k].key == "bitmap" ? &archive.bitmapBits
                                         : nullptr;
    // The null test must come first, as number() writes through target. A unit of 0 is refused
    // only after it has been written.
    if (!target || archive.shortHeader || !number(f[k].value, 0xFFFFFFFFu, *target) ||
        (target == &archive.offsetUnit && *target == 0)) {
      error = "bad archive field '" + f[k].key + "'";
      return false;
    }
  }
  return true;
}

bool entryLine(const std::vector<Field>& f, const std::string& folder, Archive& archive,
               std::vector<std::string>& inputs, std::string& error) {
  Entry e;
  // The id must be a bare word, so "entry id=5" is refused: its second field has a value.
  if (f.size() < 2 || !f[1].value.empty() || !number(f[1].key, 0xFFFFFFFFu, e.id) ||
      e.id == ZXbitFormat::nameTableId) {
    error = "entry needs an id (0xFFFFFFFF is the name table's)";
    return false;
  }
  // haveData lets only one of text=, file= and the kind fields supply the data. type= and version=
  // may repeat, and the last one counts.
  bool haveType = false, haveVersion = false, haveData = false;
  for (size_t k = 2; k < f.size(); ++k) {
    const std::string& key = f[k].key;
    const std::string& value = f[k].value;
    u32 v = 0;
    bool ok = true;
    if (key == "type") {
      ok = number(value, 0xFF, v);
      e.type = static_cast<u8>(v);
      haveType = true;
    } else if (key == "version") {
      ok = number(value, 0xFF, v);
      e.version = static_cast<u8>(v);
      haveVersion = true;
    } else if (key == "palette") {
      // The number noPalette itself is refused, so only the word none can select it.
      ok = value == "none" || number(value, ZXbitFormat::noPalette - 1, v);
      e.palette = value == "none" ? ZXbitFormat::noPalette : static_cast<u8>(v);
    } else if (key == "method") {
      ok = number(value, ZXbitFormat::methodLast, v);
      e.method = static_cast<u8>(v);
    } else if (key == "precedence") {
      ok = number(value, 0xFFFFFFFFu, e.precedence);
    } else if (key == "name") {
      // Strictly shorter than nameLength, which leaves room for the zero byte that buildArchive
      // keeps after the name.
      ok = !value.empty() && value.size() < ZXbitFormat::nameLength;
      e.name = value;
    } else if (key == "header") {
      ok = hexBytes(value, e.typeHeader) && e.typeHeader.size() <= 0xFFFF;
    } else if (key == "text" && !haveData) {
      e.data.assign(value.begin(), value.end());
      haveData = true;
    } else if ((key == "object" || key == "sprite" || key == "layered" || key == "font") && !haveData) {
      // Sets error itself, hence the direct return past the general message. It fills in type and
      // version, so the line needs neither.
      if (!kindEntry(key, pathIn(folder, value), e, inputs, error)) return false;
      haveType = haveVersion = haveData = true;
    } else if (key == "file" && !haveData) {
      std::string path = pathIn(folder, value);
      // Listed before the read, so inputs also names a file that could not be read.
      inputs.push_back(path);
      if (!readFile(path, e.data)) {
        error = "cannot read " + path;
        return false;
      }
      haveData = true;
    } else {
      ok = false;
    }
    if (!ok) {
      error = "bad entry field '" + key + "'";
      return false;
    }
  }
  // Data is not required: an entry with no source for it is stored with empty data.
  if (!haveType || !haveVersion) {
    error = "entry needs type= and version= (or object=, sprite=, font=)";
    return false;
  }
  // Waits until the loop is over, when the last palette= on the line is known.
  if (ZXbitIsPaletteId(e.id) && e.palette != ZXbitFormat::noPalette) {
    error = "a palette entry names no palette";
    return false;
  }
  archive.entries.push_back(std::move(e));
  return true;
}

// Fields that every entry line may carry: method, precedence and name.
// False when the key is none of them; `ok` tells whether its value is good.
bool commonField(const Field& f, Entry& e, bool& ok) {
  // The result says whether the key was recognised, not whether its value is good. ok is left
  // alone for other keys, so callers set it to true first.
  u32 v = 0;
  if (f.key == "method") {
    ok = number(f.value, ZXbitFormat::methodLast, v);
    e.method = static_cast<u8>(v);
  } else if (f.key == "precedence") {
    ok = number(f.value, 0xFFFFFFFFu, e.precedence);
  } else if (f.key == "name") {
    ok = !f.value.empty() && f.value.size() < ZXbitFormat::nameLength;
    e.name = f.value;
  } else {
    return false;
  }
  return true;
}

bool readInput(const std::string& folder, const std::string& value, std::vector<std::string>& inputs, Bytes& out,
               std::string& error) {
  std::string path = pathIn(folder, value);
  inputs.push_back(path);
  if (readFile(path, out)) return true;
  error = "cannot read " + path;
  return false;
}

// palette N file=PATH|rgb=HEX: 256 RGB triples.
bool paletteLine(const std::vector<Field>& f, const std::string& folder, Archive& archive,
                 std::vector<std::string>& inputs, std::string& error) {
  u32 number_ = 0;
  if (f.size() < 2 || !f[1].value.empty() || !number(f[1].key, ZXbitFormat::noPalette - 1, number_)) {
    error = "palette needs a number from 0 to 254";
    return false;
  }
  // Built without data so that commonField can write straight into the entry; the triples go in
  // once their size has been checked.
  Entry e = paletteEntry(static_cast<u8>(number_), {});
  Bytes rgb;
  bool haveData = false;
  for (size_t k = 2; k < f.size(); ++k) {
    bool ok = true;
    if (commonField(f[k], e, ok)) {
    } else if (f[k].key == "file" && !haveData) {
      if (!readInput(folder, f[k].value, inputs, rgb, error)) return false;
      haveData = true;
    } else if (f[k].key == "rgb" && !haveData) {
      ok = hexBytes(f[k].value, rgb);
      haveData = true;
    } else {
      ok = false;
    }
    if (!ok) {
      error = "bad palette field '" + f[k].key + "'";
      return false;
    }
  }
  // Also catches a line with no source, where rgb is still empty. As rgb= text, 768 bytes are 1536
  // hex digits.
  if (rgb.size() != paletteBytes) {
    error = "a palette needs file= or rgb= with 768 bytes";
    return false;
  }
  e.data = rgb;
  archive.entries.push_back(std::move(e));
  return true;
}

// texture ID palette=P width=W height=H [levels=L] [flags=F] file=PATH: the
// file holds level 0; the smaller levels are made from it.
bool textureLine(const std::vector<Field>& f, const std::string& folder, Archive& archive,
                 std::vector<std::string>& inputs, std::string& error) {
  u32 id = 0;
  if (f.size() < 2 || !f[1].value.empty() || !number(f[1].key, 0xFFFFFFFFu, id) || id == ZXbitFormat::nameTableId) {
    error = "texture needs an id (0xFFFFFFFF is the name table's)";
    return false;
  }
  // Holds method, precedence and name until the texture entry can be built, which needs all the
  // other fields first.
  Entry common;
  u32 palette = 0, width = 0, height = 0, levels = 1, flags = 0;
  bool havePalette = false;
  Bytes texels;
  bool haveData = false;
  for (size_t k = 2; k < f.size(); ++k) {
    const std::string& key = f[k].key;
    const std::string& value = f[k].value;
    bool ok = true;
    if (commonField(f[k], common, ok)) {
    } else if (key == "palette") {
      ok = number(value, ZXbitFormat::noPalette - 1, palette);
      havePalette = true;
    } else if (key == "width") {
      ok = number(value, 0xFFFF, width) && width > 0;
    } else if (key == "height") {
      ok = number(value, 0xFFFF, height) && height > 0;
    } else if (key == "levels") {
      // 16 levels are enough for the largest side: 65535 >> 15 is 1, and that is the sixteenth
      // level.
      ok = number(value, 16, levels) && levels > 0;
    } else if (key == "flags") {
      ok = number(value, 0xFFFFFFFFu, flags);
    } else if (key == "file" && !haveData) {
      if (!readInput(folder, value, inputs, texels, error)) return false;
      haveData = true;
    } else {
      ok = false;
    }
    if (!ok) {
      error = "bad texture field '" + key + "'";
      return false;
    }
  }
  // 0 is refused as a width or height above, so here it means that the field was not given.
  if (!havePalette || width == 0 || height == 0 || !haveData) {
    error = "texture needs palette=, width=, height= and file=";
    return false;
  }
  // Compared after the loop because flags= may follow file= and changes the texel size. The u64
  // keeps the product from wrapping: 65535 x 65535 x 2 does not fit in 32 bits. A 4 x 2 texture
  // with alpha needs 16 bytes.
  if (texels.size() != u64{width} * height * textureTexelBytes(flags)) {
    error = "texture file holds " + std::to_string(texels.size()) + " bytes, not width x height texels";
    return false;
  }
  Entry e = textureEntry(id, static_cast<u8>(palette), width, height, flags,
                         textureLevels(texels, width, height, levels, flags));
  e.method = common.method;
  e.precedence = common.precedence;
  e.name = common.name;
  archive.entries.push_back(std::move(e));
  return true;
}

}  // namespace

// Results are written as lines are read, so after a failure archive, host and inputs still hold
// what the earlier lines gave.
bool parseDescription(const std::string& text, const std::string& folder, Archive& archive, std::string& host,
                      std::vector<std::string>& inputs, std::string& error) {
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack its newline; start then moves past the end and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Drops the carriage return of files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    start = end + 1;
    ++lineNumber;
    std::vector<Field> fields;
    std::string problem;
    bool ok = splitLine(line, fields, problem);
    // Blank and comment lines are skipped but still counted, so that the numbers in messages match
    // the file.
    if (ok && !fields.empty()) {
      const std::string& word = fields[0].key;
      if (word == "archive") {
        ok = archiveLine(fields, archive, problem);
      } else if (word == "host" && fields.size() == 2 && fields[1].value.empty()) {
        // A second host line replaces the first, though both paths stay in inputs.
        host = pathIn(folder, fields[1].key);
        inputs.push_back(host);
      } else if (word == "entry") {
        ok = entryLine(fields, folder, archive, inputs, problem);
      } else if (word == "palette") {
        ok = paletteLine(fields, folder, archive, inputs, problem);
      } else if (word == "texture") {
        ok = textureLine(fields, folder, archive, inputs, problem);
      } else {
        ok = false;
        problem = "unknown line '" + word + "'";
      }
    }
    if (!ok) {
      error = "line " + std::to_string(lineNumber) + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace bitpack
