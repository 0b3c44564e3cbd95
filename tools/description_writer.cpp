/*
 * Turns a game description into one flat run of bytes. EncodeGameDescription walks the fields in a
 * fixed order and TFieldWriter appends each to its buffer. Nothing in the output marks a field's
 * place or type, so a reader has to follow the same order, and reordering calls here changes the
 * format.
 */
#include "tools/description_writer.h"

#include <stdexcept>

namespace {

class TFieldWriter {
 public:
  void String(const std::string& text) {
    if (text.size() > 255) {
      throw std::runtime_error("description text too long: " + text);
    }
    for (const char c : text) {
      // char may be signed, so the cast is needed for the comparison to catch bytes from 0x80 up.
      if (static_cast<unsigned char>(c) >= 0x80) {
        throw std::runtime_error("description text is not ASCII: " + text);
      }
    }
    Bytes.push_back(static_cast<uint8_t>(text.size()));
    Bytes.insert(Bytes.end(), text.begin(), text.end());
  }
  void Word(uint16_t value) {
    Bytes.push_back(static_cast<uint8_t>(value));
    Bytes.push_back(static_cast<uint8_t>(value >> 8));
  }
  // The low word goes first: 70000 is 0x00011170 and becomes the bytes 70 11 01 00.
  void Count(size_t count) {
    const uint32_t value = static_cast<uint32_t>(count);
    Word(static_cast<uint16_t>(value));
    Word(static_cast<uint16_t>(value >> 16));
  }

  std::vector<uint8_t> Bytes;
};

}  // namespace

std::vector<uint8_t> EncodeGameDescription(const TGameDescriptionData& description) {
  TFieldWriter out;
  out.String(description.ModuleName);
  // Eight strings with no count before them; an empty one still takes its length byte.
  for (const std::string& info : description.Info) {
    out.String(info);
  }
  out.String(description.BackgroundPicture);
  out.String(description.PressedPicture);
  out.Word(description.SegmentOffsetX);
  out.Word(description.SegmentOffsetY);
  out.Word(description.PictureWidth);
  out.Word(description.PictureHeight);
  out.Count(description.Sounds.size());
  for (const TDescriptionSound& sound : description.Sounds) {
    out.Word(sound.Id);
    out.String(sound.FileName);
  }
  // Segments and touch areas both begin with an Id and a rectangle.
  auto idAndRect = [&out](const auto& record) {
    for (const uint16_t word : {record.Id, record.X, record.Y, record.Width, record.Height}) {
      out.Word(word);
    }
  };
  out.Count(description.Segments.size());
  for (const TDescriptionSegment& segment : description.Segments) {
    idAndRect(segment);
    out.String(segment.BitmapName);
  }
  out.Count(description.TouchAreas.size());
  for (const TDescriptionTouchArea& area : description.TouchAreas) {
    idAndRect(area);
  }
  // A member is not moved on return by itself; without std::move the buffer would be copied.
  return std::move(out.Bytes);
}
