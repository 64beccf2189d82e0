// The Modern look's font: DejaVu Sans Mono, rasterised into fixed cells.
#pragma once

#include <memory>
#include <string>

#include "png/GreyPicture.h"

namespace varnock {

// Debian's DejaVu Sans Mono (package fonts-dejavu-core), read at run time.
inline constexpr const char* kModernFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class ModernFace {
 public:
  // The face read from kModernFontPath, once a process. Throws
  // TextPictureError ("Picture font "<path>": <fault>") when it cannot be
  // read or is no TrueType font; every call after says the same.
  static const ModernFace& Get();
  // Reads the face from `path`; throws TextPictureError as Get() does.
  static std::unique_ptr<ModernFace> Load(const std::string& path);

  ~ModernFace();
  ModernFace(const ModernFace&) = delete;
  ModernFace& operator=(const ModernFace&) = delete;

  // 16-pixel text: the advance rounded up, so that neighbouring cells meet,
  // by ascent and descent each rounded up.
  TextPictureCell Cell() const { return cell_; }

  // Draws `unit` as coverage (255 fully inked) into the cell whose top left
  // pixel is (left, top) of `into`, never outside that cell, keeping the
  // more inked of old and new at each pixel. Block elements
  // fill their part of the cell edge to edge; control pictures the font
  // lacks are drawn as their small letters; any other character it lacks is
  // the font's missing-glyph box.
  void Draw(char32_t unit, GreyPicture& into, int left, int top) const;

 private:
  struct Face;
  explicit ModernFace(std::unique_ptr<Face> face);
  void DrawGlyph(int glyph, float scaleX, float scaleY, float originX, float baseline, GreyPicture& into, int left,
                 int top) const;
  bool DrawControlPicture(char32_t unit, GreyPicture& into, int left, int top) const;

  std::unique_ptr<Face> face_;
  TextPictureCell cell_;
  float scaleX_ = 0;
  float scaleY_ = 0;
  float ascent_ = 0;  // the baseline's row, a whole pixel
};

}  // namespace varnock
