/*
 * Puts together the bytes of a game description and packs files into a zip for tests. The builder
 * appends each field to one string, so the order of the calls is the layout of the record. The zip
 * is made by a python3 child process that reads the entries from temporary files.
 */
#include "tests/support/description_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

TDescriptionBuilder& TDescriptionBuilder::Str(std::string_view text) {
  // The length has one byte, so "1981" becomes 4 and its four characters.
  bytes_ += static_cast<char>(text.size());
  bytes_ += text;
  return *this;
}

TDescriptionBuilder& TDescriptionBuilder::Word(uint16_t value) {
  // Low byte first: 350, or 0x015E, is written as 5E 01.
  bytes_ += static_cast<char>(value & 0xFF);
  bytes_ += static_cast<char>(value >> 8);
  return *this;
}

TDescriptionBuilder& TDescriptionBuilder::Count(int32_t value) {
  // Shifting the unsigned form keeps negative counts well defined; -1 becomes four FF bytes.
  const auto bits = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes_ += static_cast<char>((bits >> shift) & 0xFF);
  return *this;
}

std::string SimpleDescription(const TSimpleDescription& d) {
  TDescriptionBuilder b;
  b.Str(d.Module).Str(d.Name).Str(d.Model).Str("Series").Str("Maker").Str(d.Year);
  b.Str("Similar").Str("Photographer").Str("Programmer");
  b.Str("Back.bmp").Str("Pressed.bmp").Word(0).Word(0).Word(d.PictureWidth).Word(d.PictureHeight);
  b.Count(d.SoundCount);
  // A negative count writes no records, which lets tests describe broken counts. Sounds are
  // numbered from 1, segments below from 0.
  for (int32_t i = 0; i < std::min(d.SoundCount, 100); ++i) {
    b.Word(static_cast<uint16_t>(i + 1)).Str("s.wav");
  }
  b.Count(d.SegmentCount);
  for (int32_t i = 0; i < std::min(d.SegmentCount, 100); ++i) {
    b.Word(static_cast<uint16_t>(i))
        .Word(static_cast<uint16_t>(10 + 5 * i))
        .Word(20)
        .Word(4)
        .Word(6);
    b.Str("S" + std::to_string(i) + ".bmp");
  }
  b.Count(d.TouchAreaCount);
  for (int32_t i = 0; i < std::min(d.TouchAreaCount, 100); ++i) {
    b.Word(1).Word(350).Word(250).Word(30).Word(30);
  }
  return b.Bytes();
}

bool WriteTestZip(const std::string& zipPath, const TZipEntries& entries) {
  // The script sits in single quotes for the shell and uses only double quotes inside. Paths and
  // entry names are quoted the same way, so they must not contain a single quote.
  std::string command =
      "python3 -c 'import sys, zipfile\n"
      "with zipfile.ZipFile(sys.argv[1], \"w\", zipfile.ZIP_DEFLATED) as z:\n"
      "    for i in range(2, len(sys.argv), 2):\n"
      "        z.write(sys.argv[i + 1], sys.argv[i])\n' '" +
      zipPath + "'";
  for (size_t i = 0; i < entries.size(); ++i) {
    // Named by index, so two entries with the same name keep separate bytes.
    const std::string source = zipPath + ".entry" + std::to_string(i);
    std::ofstream out(source, std::ios::binary);
    out.write(entries[i].second.data(), static_cast<std::streamsize>(entries[i].second.size()));
    // Closing flushes the data, so the check below also catches a failed last write.
    out.close();
    if (!out) return false;
    command += " '" + entries[i].first + "' '" + source + "'";
  }
  const bool ok = std::system(command.c_str()) == 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::remove((zipPath + ".entry" + std::to_string(i)).c_str());
  }
  return ok;
}
