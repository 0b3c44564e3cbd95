/*
 * Reads a game description in strict field order: names and texts first, then artwork, sounds,
 * segments and touch areas. The three lists start with a count that ReadCount checks against the
 * bytes left, and TRecordGroup wraps each of their records in a group. While the segments are
 * read, their common bounds are worked out too. Everything goes into a local description that
 * replaces the caller's at the very end.
 */
#include "games/game_description.h"

#include <algorithm>

#include "core/lists/integer_text.h"
#include "core/lists/system_encoding.h"
#include "core/settings/data_error.h"
#include "core/streams/stream_utils.h"

namespace {

std::u16string ReadText(TConfigReader& reader) {
  return SystemToUtf16(reader.ReadShortString("", ""));
}

int32_t ReadWordValue(TConfigReader& reader) {
  return reader.ReadWord("", 0);
}

// A count of records of at least minRecordSize bytes each. Counts are
// checked before they size anything: a damaged file must not ask for
// gigabytes, nor for a negative length.
int32_t ReadCount(TConfigReader& reader, int64_t minRecordSize, const char* what) {
  const int32_t count = reader.ReadInteger("", 0);
  TBaseStream& stream = reader.Stream();
  const int64_t left = std::max<int64_t>(0, StreamSize(stream) - StreamPosition(stream));
  // Dividing the bytes left avoids multiplying an unchecked count. With 110 bytes left and segment
  // records of at least 11, a count of 10 passes and 11 raises the error.
  if (count < 0 || count > left / minRecordSize) {
    throw EDataError(std::string("Game description: bad ") + what + " count " +
                     IntToAnsiStr(count));
  }
  return count;
}

// Each record sits in a group named by its index.
class TRecordGroup {
 public:
  TRecordGroup(TConfigReader& reader, int32_t index) : reader_(reader), name_(IntToAnsiStr(index)) {
    reader_.BeginGroup(name_);
  }
  // Closes the group at the end of each loop pass, and also when reading a record throws, so Begin
  // and End stay paired.
  ~TRecordGroup() { reader_.EndGroup(name_); }
  TRecordGroup(const TRecordGroup&) = delete;
  TRecordGroup& operator=(const TRecordGroup&) = delete;

 private:
  TConfigReader& reader_;
  const std::string name_;
};

}  // namespace

void ReadGameDescription(TConfigReader& reader, TGameDescription& description) {
  // Filled in place of the caller's object, so an exception leaves that one as it was.
  TGameDescription d;
  d.ModuleName = ReadText(reader);
  for (std::u16string& text : d.Info) text = ReadText(reader);

  reader.BeginGroup("");
  d.Artwork.BackgroundPicture = ReadText(reader);
  d.Artwork.PressedPicture = ReadText(reader);
  d.Artwork.SegmentOffsetX = ReadWordValue(reader);
  d.Artwork.SegmentOffsetY = ReadWordValue(reader);
  d.Artwork.PictureWidth = ReadWordValue(reader);
  d.Artwork.PictureHeight = ReadWordValue(reader);
  reader.EndGroup("");
  // Every picture and touch-area position is scaled by the design size.
  if (d.Artwork.PictureWidth == 0 || d.Artwork.PictureHeight == 0) {
    // Words can't be negative, so refusing 0 is enough to keep both sizes above 0.
    throw EDataError("Game description: picture size of 0");
  }

  reader.BeginGroup("");
  d.Sounds.resize(static_cast<size_t>(ReadCount(reader, kSoundRecordMinSize, "sound")));
  for (size_t i = 0; i < d.Sounds.size(); ++i) {
    const TRecordGroup group(reader, static_cast<int32_t>(i));
    TGameSoundInfo& sound = d.Sounds[i];
    sound.Id = ReadWordValue(reader);
    sound.FileName = ReadText(reader);
  }
  reader.EndGroup("");

  reader.BeginGroup("");
  d.Segments.resize(static_cast<size_t>(ReadCount(reader, kSegmentRecordMinSize, "segment")));
  // The bounds start inverted, with huge Left and Top and very low Right and Bottom, so the first
  // segment sets all four. X 10 with width 5 gives Left 10 and Right 15.
  TRect& bounds = d.SegmentBounds;
  for (size_t i = 0; i < d.Segments.size(); ++i) {
    const TRecordGroup group(reader, static_cast<int32_t>(i));
    TLcdSegmentInfo& segment = d.Segments[i];
    segment.Id = ReadWordValue(reader);
    segment.X = ReadWordValue(reader);
    segment.Y = ReadWordValue(reader);
    segment.Width = ReadWordValue(reader);
    segment.Height = ReadWordValue(reader);
    segment.BitmapName = ReadText(reader);
    // Words stay below 65536, so the sums cannot overflow.
    bounds.Left = std::min(bounds.Left, segment.X);
    bounds.Top = std::min(bounds.Top, segment.Y);
    bounds.Right = std::max(bounds.Right, segment.X + segment.Width);
    bounds.Bottom = std::max(bounds.Bottom, segment.Y + segment.Height);
  }
  reader.EndGroup("");

  reader.BeginGroup("");
  d.TouchAreas.resize(
      static_cast<size_t>(ReadCount(reader, kTouchAreaRecordMinSize, "touch area")));
  // Touch areas are left out of SegmentBounds, which covers LCD segments alone.
  for (size_t i = 0; i < d.TouchAreas.size(); ++i) {
    const TRecordGroup group(reader, static_cast<int32_t>(i));
    TTouchAreaInfo& area = d.TouchAreas[i];
    area.Id = ReadWordValue(reader);
    area.X = ReadWordValue(reader);
    area.Y = ReadWordValue(reader);
    area.Width = ReadWordValue(reader);
    area.Height = ReadWordValue(reader);
  }
  reader.EndGroup("");

  description = std::move(d);
}
