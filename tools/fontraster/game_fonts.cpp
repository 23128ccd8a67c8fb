/*
 * Turns a table of three font styles into files: the glyphs of each are rasterised, its colours
 * painted into one shared palette, and its texels and text form written under the font's name. The
 * palette and the description go out last, once every font has added its colours and its entry.
 * The first failure ends the run and leaves the files written so far in the folder.
 */
#include "tools/fontraster/game_fonts.h"

#include <cstdio>
#include <fstream>

namespace fontraster {
namespace {

bool writeFile(const std::string& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

std::string hex(u32 v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", v);
  return text;
}

}  // namespace

// Each style takes the 64 palette indices after those of the one before: they start at 1, 65 and
// 129, and the last one used is 192. A fourth font would run from 193 to 256, one past the
// palette's end.
std::vector<GameFont> gameFonts(const std::string& regular, const std::string& bold) {
  // Menu lines are 30 text units apart and chat lines 24: the cells stay below.
  return {
      {kChatFont, "chat", {regular, 15, 1, {255, 255, 255}, {215, 220, 230}, {0, 0, 0}, 1}},
      {kMenuFont, "menu", {bold, 20, 1, {255, 255, 255}, {185, 195, 230}, {16, 16, 40}, 1 + kPaletteSlots}},
      {kHighlightFont, "highlight", {bold, 20, 1, {255, 244, 120}, {255, 140, 20}, {70, 20, 0}, 1 + 2 * kPaletteSlots}},
  };
}

bool writeGameFonts(const std::string& regular, const std::string& bold, const std::string& folder,
                    std::string& error) {
  std::array<Rgb, 256> palette{};
  std::string description = "# The game's fonts and their palette, made by fontraster.\n";
  // The entry id is 0xFFFF0400 + 0xF0 = 0xFFFF04F0, while the font entries below refer to the
  // palette by the bare number, 240 in decimal.
  description += "entry " + hex(0xFFFF0400u + kFontPalette) + " type=1 version=0 name=\"fonts/palette\" file=fonts.palette\n";
  for (const GameFont& f : gameFonts(regular, bold)) {
    FontImage image;
    if (!rasterise(f.style, image, error)) return error = std::string(f.name) + ": " + error, false;
    paintPalette(f.style, palette);
    const std::string base = folder + "/" + f.name;
    const std::string text = fontText(image, std::string(f.name) + ".texels");
    if (!writeFile(base + ".texels", image.texels.data(), image.texels.size()) ||
        !writeFile(base + ".font", text.data(), text.size()))
      return error = "cannot write " + base, false;
    description += "entry " + hex(f.id) + " palette=" + std::to_string(kFontPalette) + " method=2 name=\"fonts/" +
                   f.name + "\" font=" + f.name + ".font\n";
  }
  // An Rgb is three bytes without padding, so the array goes out as it lies in memory: 768 bytes.
  if (!writeFile(folder + "/fonts.palette", palette.data(), sizeof palette) ||
      !writeFile(folder + "/fonts.bitdesc", description.data(), description.size()))
    return error = "cannot write into " + folder, false;
  return true;
}

}  // namespace fontraster
