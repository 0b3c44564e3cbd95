/*
 * Builds zip archives in memory, damages many of them on purpose, and checks what the zip reader
 * reports. Most tests go through Walk, which runs WalkZipStream with two callbacks:
 * RecordingFilter notes each entry and picks a target, and RecordingDone notes the decode result
 * and copies the output. Both reach the same TWalkContext through the user data pointer and write
 * into one TWalkRecord. List walks without extracting, and DecodeSingle reduces a walk over one
 * entry to its result and bytes. A failed entry and a failed walk are different outcomes, so the
 * tests check Ok apart from the decode results.
 */
#include "core/zip/zip_reader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/memory_stream.h"
#include "tests/support/zip_builder.h"

namespace {

// What one walk over an archive in memory saw.
struct TWalkRecord {
  // The return value of WalkZipStream. It can be true although an entry failed to decode, since
  // that shows up in Results only.
  bool Ok = false;
  // Holds every entry the filter was asked about, including those it skipped, stopped at or
  // aborted on.
  std::vector<TZipEntryInfo> Entries;
  std::vector<uint8_t> Results;     // one per completed extraction
  std::vector<std::string> Output;  // what each extraction wrote
  int CompletionCalls = 0;
};

// Settings and working state of one walk. The defaults extract every entry and carry on after each
// completion.
struct TWalkContext {
  // Set by Walk to its local record, so whatever a caller puts here is overwritten.
  TWalkRecord* Record = nullptr;
  bool Extract = true;
  // Owns the streams whose raw pointers go to the walk. Holding them by unique_ptr keeps those
  // pointers valid when the vector grows with later entries.
  std::vector<std::unique_ptr<TMemoryDataStream>> Targets;
  int StopAtFilterCall = -1;   // filter answers kFilterStop at this call (1-based)
  int AbortAtFilterCall = -1;  // filter answers kFilterAbort at this call
  uint8_t CompletionAnswer = kDoneContinue;
};

// The entry is recorded before the answer is chosen, so the length of Entries is the 1-based
// number of this call and the entry that stops the walk is counted too. The default of -1 never
// matches a call number. Abort is tested before stop, and a target is created only when the entry
// is to be extracted.
uint8_t RecordingFilter(void* userData, const TZipEntryInfo& entry, TBaseStream*& target) {
  auto& context = *static_cast<TWalkContext*>(userData);
  context.Record->Entries.push_back(entry);
  const int call = static_cast<int>(context.Record->Entries.size());
  if (call == context.AbortAtFilterCall) {
    return kFilterAbort;
  }
  if (call == context.StopAtFilterCall) {
    return kFilterStop;
  }
  if (!context.Extract) {
    return kFilterSkip;
  }
  context.Targets.push_back(std::make_unique<TMemoryDataStream>());
  target = context.Targets.back().get();
  return kFilterExtract;
}

// The cast to TMemoryDataStream holds because RecordingFilter hands out no other kind of target.
// Results and Output each gain one element per call, so an index into one fits the other. The
// output is copied with its length, which keeps zero bytes and lets it outlive the stream.
uint8_t RecordingDone(void* userData, const TZipEntryInfo&, TBaseStream* target,
                      uint8_t decodeResult) {
  auto& context = *static_cast<TWalkContext*>(userData);
  auto* memory = static_cast<TMemoryDataStream*>(target);
  context.Record->CompletionCalls++;
  context.Record->Results.push_back(decodeResult);
  context.Record->Output.emplace_back(reinterpret_cast<const char*>(memory->Data()),
                                      static_cast<size_t>(memory->Size()));
  return context.CompletionAnswer;
}

std::unique_ptr<TMemoryDataStream> MemoryStreamOf(const std::string& bytes) {
  auto stream = std::make_unique<TMemoryDataStream>();
  EXPECT_EQ(stream->Write(bytes.data(), static_cast<int32_t>(bytes.size())),
            static_cast<int32_t>(bytes.size()));
  // Rewinds after the write so that the walk is handed a stream positioned at its start.
  stream->SetPosition(0);
  return stream;
}

// Takes the context by value, so its streams are destroyed on return and a caller sees only what
// the callbacks copied into the record. A context holds unique_ptrs and cannot be copied, which is
// why callers move theirs in.
TWalkRecord Walk(const std::string& archive, TWalkContext context = {}) {
  TWalkRecord record;
  context.Record = &record;
  auto stream = MemoryStreamOf(archive);
  record.Ok = WalkZipStream(*stream, &context, RecordingFilter, RecordingDone);
  return record;
}

// The filter answers skip for each entry, so no target is made and Results and Output stay empty.
TWalkRecord List(const std::string& archive) {
  TWalkContext context;
  context.Extract = false;
  return Walk(archive, std::move(context));
}

// One entry decoded through the walk: its result and output.
struct TSingle {
  bool Ok;
  uint8_t Result;
  std::string Output;
};

TSingle DecodeSingle(const TZipBuilderEntry& entry) {
  TZipBuilder builder;
  builder.Add(entry);
  const TWalkRecord record = Walk(builder.Finish());
  // Without exactly one completion, for instance after an aborted walk, there is no Results[0] to
  // read. The 255 then marks that no single result exists.
  if (record.Results.size() != 1) {
    return {record.Ok, 255, ""};
  }
  return {record.Ok, record.Results[0], record.Output[0]};
}

// Gives the same bytes for the same size, so a test can call it again to get the expected output.
// The number changes from piece to piece (0, 919, 838, ...) between repeated words, which gives
// deflate both matches and literals to encode. The final resize cuts the last piece to the exact
// length.
std::string Text(size_t size) {
  std::string text;
  for (size_t i = 0; text.size() < size; ++i) {
    text += "segment " + std::to_string(i * 7919 % 1000) + " lit; ";
  }
  text.resize(size);
  return text;
}

}  // namespace

TEST(ZipReaderTest, NamesBecomeSafeRelativePaths) {
  const std::u16string longComponent(300, u'x');
  // Both slashes separate components, and empty ones vanish. A ".." followed by a separator drops
  // the component before it, or nothing at the top, but as the last component it is cleaned like a
  // name: "a/.." gives "a\_" while "a/../" loses "a" and ends as "_". Device names get a leading
  // underscore, judged by the part before the dot and without regard to case, so "con.txt" changes
  // and "com0" or "lpt10" does not.
  const struct {
    std::u16string name;
    std::u16string expected;
  } cases[] = {
      {u"a/b/../c.txt", u"a\\c.txt"},
      {u"/x//y", u"x\\y"},
      {u"../../z", u"z"},
      {u".", u"_"},
      {u"", u"_"},
      {u"a/..", u"a\\_"},
      {u"a/../", u"_"},
      {u"dir/", u"dir\\"},
      {u"a/./b", u"a\\b"},
      {u"a/b/../../../c", u"c"},
      {u"a\\b\\\\c", u"a\\b\\c"},
      {u"\\\\server\\share\\f", u"server\\share\\f"},
      {u"C:\\Windows\\x.ini", u"C_\\Windows\\x.ini"},
      {u"con.txt", u"_con.txt"},
      {u"COM1", u"_COM1"},
      {u"sub/Lpt9.dat", u"sub\\_Lpt9.dat"},
      {u"clock$.x", u"_clock$.x"},
      {u"aux", u"_aux"},
      {u"com0", u"com0"},
      {u"lpt10", u"lpt10"},
      {u"au", u"au"},
      {u"console", u"console"},
      {u"a:b?.txt", u"a_b_.txt"},
      {u"q\"*<>|.txt", u"q_____.txt"},
      {u"x. /y. ", u"x\\y"},
      {u"name\r", u"name"},
      {u"a\x01" u"b\x1f", u"a_b_"},
      {u"dir/" + longComponent, u"dir\\" + std::u16string(255, u'x')},
      {u"\u00e9t\u00e9/\u65e5", u"\u00e9t\u00e9\\\u65e5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeSafeRelativePath(c.name), c.expected)
        << "name of " << c.name.size() << " units";
  }
  // The cut to 255 happens after the trimming, so a dot may end it again.
  EXPECT_EQ(CleanPathComponent(std::u16string(254, u'a') + u".b"),
            std::u16string(254, u'a') + u".");
}

// Exactly one trailing CR is dropped, and control bytes left after that become underscores. So
// "a\r\r" loses its last CR and the other one turns into "_".
TEST(ZipReaderTest, OemNamesLoseTrailingCrAndControlBytes) {
  EXPECT_EQ(CleanOemEntryName("abc\r"), "abc");
  EXPECT_EQ(CleanOemEntryName("a\tb"), "a_b");
  EXPECT_EQ(CleanOemEntryName("a\r\r"), "a_");
  EXPECT_EQ(CleanOemEntryName(""), "");

  TZipBuilder builder;
  builder.AddStored("dir\\tab\there.txt\r", "1");
  // Flag 0x0800 declares the name to be UTF-8, so this result does not depend on the locale,
  // unlike the two entries after it.
  builder.AddStored("caf\xc3\xa9", "2").Flags = 0x0800;
  builder.AddStored("caf\xc3\xa9 plain", "3");  // no flag: the locale's set (UTF-8 here)
  builder.AddStored("bad\x82.txt", "4");        // not decodable: U+FFFD
  const TWalkRecord record = List(builder.Finish());
  ASSERT_TRUE(record.Ok);
  ASSERT_EQ(record.Entries.size(), 4u);
  EXPECT_EQ(record.Entries[0].Name, u"dir\\tab_here.txt");
  EXPECT_EQ(record.Entries[1].Name, u"caf\u00e9");
  EXPECT_EQ(record.Entries[2].Name, u"caf\u00e9 plain");
  EXPECT_EQ(record.Entries[3].Name, u"bad\ufffd.txt");
}

TEST(ZipReaderTest, ConvertsDosDateAndTime) {
  // Results count 100-nanosecond ticks from 1601-01-01, and 138426 days lie between that date and
  // 1980-01-01.
  constexpr int64_t kTicksPerDay = int64_t{86400} * 10000000;
  // Packs the fields as DOS does, with the date in the high 16 bits and the years counted from
  // 1980. Seconds are stored in steps of two, so field 28 means 56 seconds, 29 is the highest
  // valid value and 30 would mean 60. For 1980-01-01 the date is (1 << 5) | 1 = 0x21, which gives
  // 0x00210000. Nothing is range-checked here, so the table can build impossible dates.
  const auto dos = [](uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                      uint32_t minute, uint32_t secondField) {
    const uint32_t date = ((year - 1980) << 9) | (month << 5) | day;
    const uint32_t time = (hour << 11) | (minute << 5) | secondField;
    return (date << 16) | time;
  };
  const struct {
    uint32_t value;
    int64_t expected;
  } cases[] = {
      {0, 0},
      {0x00210000, 138426 * kTicksPerDay},  // 1980-01-01 00:00:00
      // 2000-02-29 12:34:56: 145731 days to 2000-01-01, then 31 + 28.
      {dos(2000, 2, 29, 12, 34, 28), (145731 + 59) * kTicksPerDay +
                                         int64_t{12 * 3600 + 34 * 60 + 56} * 10000000},
      // 2000-03-01 counts the leap day.
      {dos(2000, 3, 1, 0, 0, 0), (145731 + 60) * kTicksPerDay},
      {dos(2020, 13, 1, 0, 0, 0), 0},
      {dos(2020, 0, 1, 0, 0, 0), 0},
      {dos(2020, 4, 31, 0, 0, 0), 0},
      {dos(2020, 4, 0, 0, 0, 0), 0},
      {dos(2100, 2, 29, 0, 0, 0), 0},
      {dos(2019, 2, 29, 0, 0, 0), 0},
      {dos(2020, 5, 5, 24, 0, 0), 0},
      {dos(2020, 5, 5, 0, 60, 0), 0},
      {dos(2020, 5, 5, 0, 0, 30), 0},
      {dos(2020, 5, 5, 23, 59, 29), DosDateTimeToFileTime(dos(2020, 5, 6, 0, 0, 0)) - 20000000},
  };
  // An impossible date or time gives 0 and does not roll over into the next month or day. In the
  // last row 23:59:58 is two seconds, or 20000000 ticks, before the next midnight.
  for (const auto& c : cases) {
    EXPECT_EQ(DosDateTimeToFileTime(c.value), c.expected) << std::hex << c.value;
  }

  TZipBuilder builder;
  builder.AddStored("t", "x").DosDateTime = 0x00210000;
  const TWalkRecord record = List(builder.Finish());
  ASSERT_EQ(record.Entries.size(), 1u);
  EXPECT_EQ(record.Entries[0].LastWriteTime, 138426 * kTicksPerDay);
  // The DOS field carries a single time, and the reader uses it for all three.
  EXPECT_EQ(record.Entries[0].CreationTime, record.Entries[0].LastWriteTime);
  EXPECT_EQ(record.Entries[0].LastAccessTime, record.Entries[0].LastWriteTime);
  EXPECT_EQ(record.Entries[0].Attributes, 0u);
}

// The low four bits hold the order minus 1, the next eight the megabytes minus 1 and the top four
// the restore method. 0x0FF5 thus gives order 5 + 1 = 6, memory 255 + 1 = 256 and restore 0. The
// word is refused for order 1 or restore 3, yet the decoded fields are filled in then as well, and
// the loop checks them.
TEST(ZipReaderTest, ReadsPpmdParameterWord) {
  const struct {
    uint16_t word;
    bool ok;
    int32_t order, memoryMB, restore;
  } cases[] = {
      {0x0FF5, true, 6, 256, 0},  {0x0FF1, true, 2, 256, 0}, {0x200F, true, 16, 1, 2},
      {0x100B, true, 12, 1, 1},   {0x0000, false, 1, 1, 0},  {0x3005, false, 6, 1, 3},
  };
  for (const auto& c : cases) {
    TPpmdParameters p;
    EXPECT_EQ(DecodePpmdParameterWord(c.word, p), c.ok) << std::hex << c.word;
    EXPECT_EQ(p.Order, c.order);
    EXPECT_EQ(p.MemoryMB, c.memoryMB);
    EXPECT_EQ(p.Restore, c.restore);
  }
}

TEST(ZipReaderTest, FindsEndRecordBehindComments) {
  const auto archiveWithComment = [](const std::string& comment) {
    TZipBuilder builder;
    builder.AddStored("a.txt", "alpha");
    builder.ArchiveComment = comment;
    return builder.Finish();
  };
  // 65535 is the longest comment the 16-bit length field can state, which puts the start of the
  // end record 65535 + 22 = 65557 bytes before the end of the file.
  for (const size_t length : {size_t{0}, size_t{10}, size_t{65535}}) {
    const TWalkRecord record = List(archiveWithComment(std::string(length, 'C')));
    EXPECT_TRUE(record.Ok) << length;
    EXPECT_EQ(record.Entries.size(), 1u) << length;
  }

  // A stray end record inside the comment whose comment length claims more
  // bytes than follow it is passed over.
  std::string stray;
  Put32(stray, 0x06054B50);
  // Four signature bytes, these 16 and the 2-byte length make a complete 22-byte record that would
  // describe an empty directory. Its claimed 500 comment bytes exceed the 5 of "after", which is
  // the only sign that it is not the real one.
  stray += std::string(16, '\0');
  Put16(stray, 500);
  TZipBuilder builder;
  builder.AddStored("real.txt", "r");
  builder.ArchiveComment = "before" + stray + "after";
  const TWalkRecord record = List(builder.Finish());
  EXPECT_TRUE(record.Ok);
  ASSERT_EQ(record.Entries.size(), 1u);
  EXPECT_EQ(record.Entries[0].Name, u"real.txt");

  // Bytes after the record that its comment length does not claim are
  // tolerated: a comment length of 0 fits in any number of them.
  TZipBuilder plain;
  plain.AddStored("a.txt", "alpha");
  const TWalkRecord trailing = List(plain.Finish() + "trailing junk");
  EXPECT_TRUE(trailing.Ok);
  EXPECT_EQ(trailing.Entries.size(), 1u);

  // An empty archive is the end record alone.
  EXPECT_TRUE(List(TZipBuilder().Finish()).Ok);
}

TEST(ZipReaderTest, RefusesFilesWithoutEndRecord) {
  TZipBuilder builder;
  builder.AddStored("a.txt", "alpha");
  const std::string archive = builder.Finish();
  // The end record takes at least 22 bytes, so 21 cannot hold one, and neither can an archive that
  // lost its last byte. The 70000 bytes exceed the 65557 in which a record could start, so the
  // search has to give up without a match.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"21 bytes", archive.substr(archive.size() - 21)},
      {"end record cut off", archive.substr(0, archive.size() - 1)},
      {"no signature at all", std::string(70000, 'z')},
      // The comment length claims more bytes than follow.
      {"comment too short", [&] {
         TZipBuilder commented = builder;
         commented.ArchiveComment = "hello";
         std::string bytes = commented.Finish();
         // The low byte of the comment length sits 7 bytes from the end, before the 5 letters of
         // "hello" and the length's high byte. It now claims 10 bytes where 5 follow.
         bytes[bytes.size() - 7] = 10;
         return bytes;
       }()},
  };
  for (const auto& c : cases) {
    const TWalkRecord record = Walk(c.bytes);
    EXPECT_FALSE(record.Ok) << c.what;
    EXPECT_TRUE(record.Entries.empty()) << c.what;
  }
}

TEST(ZipReaderTest, ReadsZip64Records) {
  TZipBuilder builder;
  builder.AddStored("one.txt", "first");
  builder.AddDeflated("two.txt", Text(5000)).Zip64Extra = true;
  builder.Zip64EndRecord = true;  // the 32-bit directory fields hold 0xFFFFFFFF
  const std::string archive = builder.Finish();
  const TWalkRecord record = Walk(archive);
  ASSERT_TRUE(record.Ok);
  ASSERT_EQ(record.Entries.size(), 2u);
  EXPECT_EQ(record.Entries[1].Size, 5000);
  EXPECT_EQ(record.Results, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(record.Output[1], Text(5000));
}

TEST(ZipReaderTest, IgnoresZip64RecordsThatPointOutside) {
  // Builds a zip64 archive whose ordinary end record is usable as well, then lets the caller
  // damage the zip64 part. If the reader drops the damaged records, the 32-bit values must still
  // lead to the entry.
  const auto makeArchive = [](const auto& patch) {
    TZipBuilder builder;
    builder.AddStored("one.txt", "first");
    builder.Zip64EndRecord = true;
    const std::string plain = [] {
      TZipBuilder b;
      b.AddStored("one.txt", "first");
      return b.Finish();
    }();
    // Real 32-bit directory values, so that falling back still finds the entry.
    builder.EndDirOffset = 5 + 30 + 7;
    // The directory starts after 30 header, 7 name and 5 data bytes, at offset 42. What lies
    // between there and the 22-byte end record of the plain archive is its size.
    builder.EndDirSize = static_cast<uint32_t>(plain.size() - 22 - (5 + 30 + 7));
    std::string archive = builder.Finish();
    patch(archive);
    return archive;
  };
  // An undamaged archive is built just to measure it. From the end backwards come the 22-byte end
  // record, the 20-byte zip64 locator and the 56-byte zip64 end record. The offsets hold for each
  // case because the patches overwrite bytes without changing the length.
  const size_t endRecord = [&] { return makeArchive([](std::string&) {}).size() - 22; }();
  const size_t locator = endRecord - 20;
  const size_t zip64 = locator - 56;
  // Replaces 8 bytes by 8, which keeps the later offsets in place. Within the records, locator + 8
  // is the position of the zip64 end record, zip64 + 40 the directory size and zip64 + 48 the
  // directory offset.
  const auto set64 = [](std::string& a, size_t at, uint64_t value) {
    std::string bytes;
    Put64(bytes, value);
    a.replace(at, 8, bytes);
  };
  // The values negative as int64 matter because a check against the file size alone would let them
  // pass as small numbers.
  const struct {
    const char* what;
    std::function<void(std::string&)> patch;
  } cases[] = {
      {"locator offset beyond the file", [&](std::string& a) { set64(a, locator + 8, 1u << 30); }},
      {"locator offset negative as int64",
       [&](std::string& a) { set64(a, locator + 8, 0x8000000000000010ull); }},
      {"zip64 record without signature", [&](std::string& a) { a[zip64] = 'X'; }},
      {"directory offset beyond the file",
       [&](std::string& a) { set64(a, zip64 + 48, 0xFFFFFFFFFFFFull); }},
      {"directory size beyond the file",
       [&](std::string& a) { set64(a, zip64 + 40, 0x7FFFFFFFFFFFFFFFull); }},
      {"directory size negative as int64",
       [&](std::string& a) { set64(a, zip64 + 40, 0xFFFFFFFFFFFFFFF0ull); }},
  };
  for (const auto& c : cases) {
    const TWalkRecord record = Walk(makeArchive(c.patch));
    EXPECT_TRUE(record.Ok) << c.what;
    ASSERT_EQ(record.Entries.size(), 1u) << c.what;
    EXPECT_EQ(record.Output[0], "first") << c.what;
  }
}

TEST(ZipReaderTest, Zip64ExtraFieldOnlyReplacesSentinels) {
  // Another block before the zip64 one, and a zip64 block that only holds
  // the value of the one field that needs it.
  TZipBuilderEntry entry;
  entry.Name = "big.bin";
  entry.Data = "payload";
  // Only this field holds the sentinel, so the zip64 block carries one 8-byte value, 7, the length
  // of "payload".
  entry.UncompressedSize = 0xFFFFFFFF;
  std::string extra;
  // A block with another id and 5 data bytes, which the reader must step over by its stated length
  // to reach the zip64 block.
  Put16(extra, 0x5455);
  Put16(extra, 5);
  extra += std::string(5, '\1');
  Put16(extra, 0x0001);
  Put16(extra, 8);
  Put64(extra, 7);
  entry.CentralExtra = extra;
  TSingle single = DecodeSingle(entry);
  EXPECT_TRUE(single.Ok);
  EXPECT_EQ(single.Result, kDecodeOk);
  EXPECT_EQ(single.Output, "payload");

  // A short or overlong zip64 block, or a value that is negative as a signed
  // 64-bit number, keeps the sentinel, which no entry may decode to.
  std::string negative;
  Put16(negative, 0x0001);
  Put16(negative, 8);
  Put64(negative, 0x8000000000000007ull);
  std::string tooShort;
  Put16(tooShort, 0x0001);
  Put16(tooShort, 4);
  tooShort += std::string(4, '\0');
  std::string overlong;
  Put16(overlong, 0x0001);
  // Claims 40 bytes although only 8 follow, so the block would run past the end of the extra
  // field.
  Put16(overlong, 40);
  overlong += std::string(8, '\0');
  // The entry keeps its sentinel size from above and only the extra field changes. Ok stays true
  // because an entry that cannot be decoded does not fail the walk.
  for (const std::string& broken : {negative, tooShort, overlong}) {
    entry.CentralExtra = broken;
    single = DecodeSingle(entry);
    EXPECT_TRUE(single.Ok);
    EXPECT_EQ(single.Result, kDecodeFailed);
    EXPECT_EQ(single.Output, "");
  }
}

TEST(ZipReaderTest, FilterAndCompletionSteerTheWalk) {
  TZipBuilder builder;
  for (const char* name : {"1", "2", "3", "4", "dir/"}) {
    builder.AddStored(name, "");
  }
  const std::string archive = builder.Finish();

  // Stop and abort both end the walk at once, but stop counts as success and abort as failure.
  // This holds for the answers of the filter and of the completion callback alike.
  TWalkContext stop;
  stop.Extract = false;
  stop.StopAtFilterCall = 3;
  TWalkRecord record = Walk(archive, std::move(stop));
  EXPECT_TRUE(record.Ok);
  EXPECT_EQ(record.Entries.size(), 3u);

  TWalkContext abort;
  abort.AbortAtFilterCall = 1;
  record = Walk(archive, std::move(abort));
  EXPECT_FALSE(record.Ok);
  EXPECT_EQ(record.Entries.size(), 1u);
  // The abort comes from the filter, before any extraction, so no completion may be reported.
  EXPECT_EQ(record.CompletionCalls, 0);

  TWalkContext doneStop;
  doneStop.CompletionAnswer = kDoneStop;
  record = Walk(archive, std::move(doneStop));
  EXPECT_TRUE(record.Ok);
  EXPECT_EQ(record.CompletionCalls, 1);

  TWalkContext doneAbort;
  doneAbort.CompletionAnswer = kDoneAbort;
  record = Walk(archive, std::move(doneAbort));
  EXPECT_FALSE(record.Ok);
  EXPECT_EQ(record.CompletionCalls, 1);

  record = List(archive);
  EXPECT_TRUE(record.Ok);
  ASSERT_EQ(record.Entries.size(), 5u);
  EXPECT_FALSE(record.Entries[3].IsDirectory);
  EXPECT_TRUE(record.Entries[4].IsDirectory);
  // The trailing separator survives the conversion to backslashes, so a directory can still be
  // told from a file by its name.
  EXPECT_EQ(record.Entries[4].Name, u"dir\\");
}

TEST(ZipReaderTest, DispatchesOnTheLocalMethod) {
  const std::string text = Text(3000);
  // Data holds the compressed bytes and Plain the text they stand for. The method number is free,
  // so the same deflate stream can be labelled as something else.
  const auto deflated = [&](uint16_t method, uint16_t flags) {
    TZipBuilderEntry e;
    e.Name = "e";
    e.Data = RawDeflate(text);
    e.Plain = text;
    e.Method = method;
    e.Flags = flags;
    return e;
  };
  TZipBuilderEntry stored;
  stored.Name = "s";
  stored.Data = text;

  TZipBuilderEntry sizesDiffer = stored;
  // A stored entry has the same size packed and unpacked. 2999 against 3000 bytes is therefore
  // refused before anything is written.
  sizesDiffer.UncompressedSize = 2999;
  TZipBuilderEntry empty;
  empty.Name = "empty";
  TZipBuilderEntry encrypted = stored;
  encrypted.Flags = 0x0001;
  TZipBuilderEntry encryptedLocally = stored;
  // Bit 0 marks encryption. The central flags stay clear here, so only a look at the local header
  // can reveal it.
  encryptedLocally.LocalFlags = 0x0009;
  TZipBuilderEntry badCrc = stored;
  badCrc.Crc = Crc32Of(text) ^ 1;
  TZipBuilderEntry centralSaysStored = deflated(8, 0);
  // If the central method were used, the entry would count as stored with two different sizes and
  // fail as in the case above.
  centralSaysStored.Method = 0;
  centralSaysStored.LocalMethod = 8;
  TZipBuilderEntry descriptor = deflated(8, 0);
  descriptor.DataDescriptor = true;
  // Method 4 is decoded as deflate with flags 2 but not with 0 or 6. Since 6 contains the bit of
  // 2, testing that bit alone would not be enough.
  TZipBuilderEntry method4Flags2 = deflated(4, 2);
  TZipBuilderEntry method4Flags0 = deflated(4, 0);
  TZipBuilderEntry method4Flags6 = deflated(4, 6);
  TZipBuilderEntry method6 = stored;
  method6.Method = 6;
  TZipBuilderEntry deflate64Stored = stored;  // a stored block is also valid Deflate64
  // Compressed blocks would not do for this case, since Deflate64 gives length code 285 another
  // meaning than deflate does.
  deflate64Stored.Data = RawDeflate(text, 0);
  deflate64Stored.Plain = text;
  deflate64Stored.Method = 9;

  const struct {
    const char* what;
    TZipBuilderEntry entry;
    uint8_t result;
    std::string output;
  } cases[] = {
      {"stored", stored, kDecodeOk, text},
      {"stored sizes differ", sizesDiffer, kDecodeFailed, ""},
      {"stored size 0", empty, kDecodeOk, ""},
      {"deflate", deflated(8, 0), kDecodeOk, text},
      {"deflate64", deflate64Stored, kDecodeOk, text},
      {"local method wins", centralSaysStored, kDecodeOk, text},
      {"data descriptor", descriptor, kDecodeOk, text},
      {"method 4 flags 2", method4Flags2, kDecodeOk, text},
      {"method 4 flags 0", method4Flags0, kDecodeUnsupported, ""},
      {"method 4 flags 6", method4Flags6, kDecodeUnsupported, ""},
      {"method 6", method6, kDecodeUnsupported, ""},
      {"encrypted", encrypted, kDecodeEncrypted, ""},
      {"encrypted in the local header", encryptedLocally, kDecodeEncrypted, ""},
      {"bad crc keeps the bytes", badCrc, kDecodeCrcMismatch, text},
  };
  for (const auto& c : cases) {
    const TSingle single = DecodeSingle(c.entry);
    // Even unsupported, encrypted and corrupt entries leave the walk successful. Their failure is
    // reported through the completion callback only.
    EXPECT_TRUE(single.Ok) << c.what;
    EXPECT_EQ(single.Result, c.result) << c.what;
    EXPECT_EQ(single.Output, c.output) << c.what;
  }
}

// Unlike a decoding failure, a local header that cannot be read ends the whole walk with false.
// The filter has already been asked by then, hence one entry and no completion.
TEST(ZipReaderTest, UnusableLocalHeaderAbortsWithoutCompletion) {
  TZipBuilderEntry badSignature;
  badSignature.Name = "a";
  badSignature.Data = "data";
  badSignature.BadLocalSignature = true;
  TZipBuilderEntry beyondFile = badSignature;
  beyondFile.BadLocalSignature = false;
  beyondFile.LocalOffset = 0x7FFFFFF0;
  TZipBuilderEntry zip64Beyond = beyondFile;
  zip64Beyond.LocalOffset = 0xFFFFFFF0;  // the 64-bit offset must be in range too
  zip64Beyond.Zip64Extra = true;
  TZipBuilderEntry intoDirectory = beyondFile;
  // The directory starts at 60 prefix + 30 header + 1 name + 4 data bytes = 95, so offset 100
  // points 5 bytes into it, where no local signature stands.
  intoDirectory.LocalOffset = 100;  // lands in the central directory

  for (const auto& entry : {badSignature, beyondFile, zip64Beyond, intoDirectory}) {
    TZipBuilder builder;
    builder.Prefix = std::string(60, ' ');
    builder.Add(entry);
    const TWalkRecord record = Walk(builder.Finish());
    EXPECT_FALSE(record.Ok);
    EXPECT_EQ(record.Entries.size(), 1u);
    EXPECT_EQ(record.CompletionCalls, 0);
  }
}

TEST(ZipReaderTest, MalformedSizesFailWithoutDecoding) {
  const std::string text = Text(20000);
  TZipBuilderEntry deflated;
  deflated.Name = "d";
  deflated.Data = RawDeflate(text);
  deflated.Plain = text;
  deflated.Method = 8;

  TZipBuilderEntry shortDeclared = deflated;  // decodes to more than declared
  // One byte less than the stream produces. The limit has to hold while decoding, so that at most
  // 19999 bytes reach the target.
  shortDeclared.UncompressedSize = 19999;
  TZipBuilderEntry compressedBeyondFile = deflated;
  compressedBeyondFile.CompressedSize = 0x7FFFFFFF;
  TZipBuilderEntry hugeDeclared = deflated;
  hugeDeclared.UncompressedSize = 0xFFFFFFFF;
  TZipBuilderEntry storedBeyondFile;
  storedBeyondFile.Name = "s";
  storedBeyondFile.Data = "abc";
  // Both sizes are equal, so the comparison made for stored entries passes and only the length of
  // the file can expose them.
  storedBeyondFile.CompressedSize = 0x10000000;
  storedBeyondFile.UncompressedSize = 0x10000000;
  TZipBuilderEntry truncatedDeflate = deflated;
  truncatedDeflate.CompressedSize = static_cast<uint32_t>(deflated.Data.size() / 2);
  TZipBuilderEntry garbageDeflate = deflated;
  // The first three bits are all set, which reads as a final block of type 3, a type that deflate
  // reserves as invalid.
  garbageDeflate.Data = std::string(64, '\xff');
  TZipBuilderEntry emptyDeflate = deflated;
  emptyDeflate.Data.clear();

  const struct {
    const char* what;
    TZipBuilderEntry entry;
    size_t maxOutput;
  } cases[] = {
      {"output beyond the declared size", shortDeclared, 19999},
      {"compressed size beyond the file", compressedBeyondFile, 0},
      {"declared size beyond the limit", hugeDeclared, 0},
      {"stored size beyond the file", storedBeyondFile, 0},
      {"deflate data cut in half", truncatedDeflate, 20000},
      {"deflate garbage", garbageDeflate, 20000},
      {"deflate of no bytes", emptyDeflate, 0},
  };
  for (const auto& c : cases) {
    const TSingle single = DecodeSingle(c.entry);
    EXPECT_TRUE(single.Ok) << c.what;
    EXPECT_EQ(single.Result, kDecodeFailed) << c.what;
    // Some output may have been written before the error appeared, so only an upper bound is
    // checked. It is 0 where the sizes alone must rule the entry out.
    EXPECT_LE(single.Output.size(), c.maxOutput) << c.what;
  }
}

TEST(ZipReaderTest, MalformedDirectoriesEndTheWalk) {
  TZipBuilder builder;
  builder.AddStored("a", "alpha");
  builder.AddDeflated("b", Text(2000));
  const std::string good = builder.Finish();
  // Adds up both local entries: 30 header bytes and a one-letter name each, then 5 bytes of
  // "alpha" and the deflated text. The sum must follow any change to the entries above.
  const size_t dirOffset = 30 + 1 + 5 + 30 + 1 + RawDeflate(Text(2000)).size();
  const size_t dirSize = good.size() - 22 - dirOffset;

  // Works on a copy of the builder, so the wrong directory values of one case do not leak into the
  // next.
  const auto withDirectory = [&](uint32_t offset, uint32_t size) {
    TZipBuilder b = builder;
    b.EndDirOffset = offset;
    b.EndDirSize = size;
    return b.Finish();
  };
  // A header takes 46 bytes plus its name, so a budget of 45 admits none and 47 exactly the first
  // entry, "a". A used-up budget or a place without a directory header ends the walk normally,
  // while a header that is cut short makes it fail.
  const struct {
    const char* what;
    std::string archive;
    bool ok;
    size_t entries;
  } cases[] = {
      {"budget too small for one header", withDirectory(dirOffset, 45), true, 0},
      {"size 0xFFFFFFFF counts as 1", withDirectory(dirOffset, 0xFFFFFFFF), true, 0},
      // Beyond the entries the walk meets the end record, too short for a header.
      {"size 0x80000000 counts as 2^31", withDirectory(dirOffset, 0x80000000), false, 2},
      {"budget for the first entry only", withDirectory(dirOffset, 47), true, 1},
      {"offset beyond the file", withDirectory(0x7FFFFFFF, dirSize), true, 0},
      {"offset at a local header", withDirectory(0, dirSize), true, 0},
      {"offset into the middle of a header", withDirectory(dirOffset + 3, dirSize), true, 0},
  };
  for (const auto& c : cases) {
    const TWalkRecord record = List(c.archive);
    EXPECT_EQ(record.Ok, c.ok) << c.what;
    EXPECT_EQ(record.Entries.size(), c.entries) << c.what;
  }
}

TEST(ZipReaderTest, TruncatedAndDamagedArchivesNeverCrash) {
  TZipBuilder builder;
  builder.AddStored("a/b.txt", "alpha beta");
  builder.AddDeflated("c.txt", Text(3000)).Zip64Extra = true;
  builder.AddStored("dir/", "");
  builder.Zip64EndRecord = true;
  const std::string archive = builder.Finish();
  // Shows that the undamaged archive decodes completely, the directory entry included, so that the
  // loops below start from a working one.
  ASSERT_EQ(Walk(archive).Results, (std::vector<uint8_t>{0, 0, 0}));

  // Tries every possible cut. Only the number of entries is bounded, as the point is that each
  // walk returns.
  for (size_t length = 0; length < archive.size(); ++length) {
    const TWalkRecord record = Walk(archive.substr(0, length));
    EXPECT_LE(record.Entries.size(), 3u);
  }
  // Every byte of the directory and the end records flipped in turn.
  const size_t tail = archive.size() - 300;
  for (size_t at = tail; at < archive.size(); ++at) {
    std::string damaged = archive;
    // XOR with a nonzero value changes the byte whatever it was, so no round repeats the intact
    // archive.
    damaged[at] = static_cast<char>(damaged[at] ^ 0xA5);
    const TWalkRecord record = Walk(damaged);
    EXPECT_LE(record.Entries.size(), 3u);
    for (size_t i = 0; i < record.Results.size(); ++i) {
      if (record.Results[i] == kDecodeOk) {
        // 3000 is the size of the largest entry, so damage to the records must not make a
        // successful decode yield more than that.
        EXPECT_LE(record.Output[i].size(), 3000u);
      }
    }
  }
}
