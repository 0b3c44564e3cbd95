/*
 * Checks that picture files decode to the right pixels and that damaged or oversized ones are
 * refused. Test pictures come from ImageMagick, from hand-made BMP bytes and from the generated
 * packs, and most pass through DecodeBytes, which wraps them in a memory stream for
 * DecodePictureFile. Results are compared with the output of other tools or with a second decode
 * of the same picture. Tests that need an external tool or generated packs are skipped when these
 * are absent, while LoadPicture, which ends the process on errors, is covered by death tests.
 */
#include "app/resources/picture_files.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/resources/bmp_file.h"
#include "app/resources/packed_picture.h"
#include "core/lists/system_encoding.h"
#include "core/lists/utf8.h"
#include "core/zip/pack_file.h"
#include "tests/app/resources/picture_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

TPictureDecodeResult DecodeBytes(const TBytes& file, std::u16string_view name, TPixelBuffer& picture) {
  TMemoryDataStream stream;
  FillStream(stream, file);
  return DecodePictureFile(stream, name, picture);
}

// The memory comparison takes in whole rows, padding included, so two pictures with equal pixels
// but different padding bytes do not match. The sizes are compared first, which keeps memcmp
// within both buffers.
bool SamePicture(const TPixelBuffer& a, const TPixelBuffer& b) {
  return a.Width == b.Width && a.Height == b.Height && a.BitsPerPixel == b.BitsPerPixel && a.Pitch == b.Pitch &&
         a.Size == b.Size && std::memcmp(a.Memory, b.Memory, static_cast<size_t>(a.Size)) == 0;
}

// Pictures written by ImageMagick from one colourful source, each decoded
// by ImageMagick itself for comparison.
class ImageMagickPictureTest : public testing::Test {
 protected:
  // A skip here also keeps the test body from running. With a width of 37, a 24-bit row has 111
  // bytes and is padded to 112, an 8-bit row goes from 37 to 40, a 4-bit row from 19 to 20 and a
  // 1-bit row from 5 to 8. The fixed seed gives the same source picture on each run.
  void SetUp() override {
    if (!FileExists(kConvert)) GTEST_SKIP() << "ImageMagick is not installed at " << kConvert;
    // Odd sizes exercise the row padding of every depth.
    ASSERT_TRUE(Convert("-size 37x23 -seed 7 plasma:fractal -blur 0x1", "source.png"));
  }

  // output may begin with a writer prefix such as "bmp3:".
  bool Convert(const std::string& arguments, const std::string& output) {
    // The writer prefix has to stand before the whole path, not before the file name, so it is cut
    // off and put back in front of the directory: "bmp3:a.bmp" becomes "bmp3:<directory>/a.bmp".
    const size_t colon = output.find(':');
    const std::string prefix = colon == std::string::npos ? "" : output.substr(0, colon + 1);
    const std::string name = colon == std::string::npos ? output : output.substr(colon + 1);
    TBytes ignored;
    return RunCommand(std::string(kConvert) + " " + arguments + " '" + prefix + dir_.File(name) + "'", ignored);
  }
  // The source comes before the options because ImageMagick applies its operations to pictures
  // already read.
  bool ConvertSource(const std::string& options, const std::string& output) {
    return Convert("'" + dir_.File("source.png") + "' " + options, output);
  }
  // Reads raw samples without a header from the tool's standard output, three bytes a pixel from
  // the top row down. For the 37 x 23 source that is 2553 bytes.
  TBytes ReferenceRgb(const std::string& file) {
    TBytes rgb;
    EXPECT_TRUE(RunCommand(std::string(kConvert) + " '" + dir_.File(file) + "' -depth 8 rgb:-", rgb)) << file;
    return rgb;
  }

  TTempDir dir_;
};

}  // namespace

TEST_F(ImageMagickPictureTest, DecodesExactlyAsImageMagick) {
  struct TCase {
    const char* options;
    const char* file;  // the prefix before ":" picks the writer
  };
  // ImageMagick's 16-bit files declare bit fields without their masks, so
  // they are not among these; hand-made files cover 16 bits.
  const TCase cases[] = {
      {"", "bmp3:info24.bmp"},
      {"-colors 200 -compress none", "bmp3:palette8.bmp"},
      {"-colors 200", "bmp3:rle8.bmp"},
      {"-colors 12", "bmp3:palette4.bmp"},
      {"-monochrome", "bmp3:mono1.bmp"},
      {"-alpha set -channel A -fx i/w +channel -define bmp3:alpha=true", "bmp3:alpha32.bmp"},
      {"", "bmp2:core24.bmp"},
      {"-colors 200", "bmp2:core8.bmp"},
      {"-colors 12", "bmp2:core4.bmp"},
      {"-quality 85", "colour.jpg"},
      {"-sampling-factor 1x1 -quality 95", "colour444.jpg"},
      {"-colorspace gray -quality 85", "grey.jpg"},
      {"-interlace JPEG -quality 80", "progressive.jpg"},
  };
  for (const TCase& c : cases) {
    std::string target = c.file;
    const size_t colon = target.find(':');
    // The prefix only selects the writer; the file on disk and the name handed to the decoder go
    // without it.
    const std::string name = colon == std::string::npos ? target : target.substr(colon + 1);
    ASSERT_TRUE(ConvertSource(c.options, target)) << target;
    TPixelBuffer picture;
    ASSERT_EQ(DecodeBytes(ReadBytes(dir_.File(name)), SystemToUtf16(name), picture), TPictureDecodeResult::kOk)
        << name;
    EXPECT_EQ(picture.Width, 37);
    EXPECT_EQ(picture.Height, 23);
    // Holds for the JPEG rows too: their pixels are stored bottom-up like those of a BMP.
    EXPECT_FALSE(PixelBufferIsTopDown(picture));
    EXPECT_TRUE(PictureRgb(picture) == ReferenceRgb(name)) << name;
  }
}

TEST_F(ImageMagickPictureTest, JpegPixelsAreThoseOfTheLibrarysBmpWriter) {
  if (!FileExists("/usr/bin/djpeg")) GTEST_SKIP() << "djpeg is not installed";
  // The same JPEG goes two ways, once through djpeg and the BMP decoder and once straight through
  // the JPEG decoder. SamePicture also compares depth and pitch, so a grey JPEG must give the same
  // kind of buffer as the BMP that djpeg writes for it.
  for (const std::string options : {"-quality 75", "-colorspace gray", "-interlace JPEG"}) {
    ASSERT_TRUE(ConvertSource(options, "picture.jpg"));
    TBytes bmp;
    ASSERT_TRUE(RunCommand("/usr/bin/djpeg -bmp '" + dir_.File("picture.jpg") + "'", bmp));
    TPixelBuffer viaBmp;
    TPixelBuffer direct;
    ASSERT_EQ(DecodeBytes(bmp, u"Picture.bmp", viaBmp), TPictureDecodeResult::kOk) << options;
    ASSERT_EQ(DecodeBytes(ReadBytes(dir_.File("picture.jpg")), u"Picture.JPG", direct), TPictureDecodeResult::kOk);
    EXPECT_TRUE(SamePicture(viaBmp, direct)) << options;
  }
}

TEST_F(ImageMagickPictureTest, PackedPicturesGiveTheIdenticalBuffer) {
  ASSERT_TRUE(ConvertSource("", "bmp3:plain.bmp"));
  ASSERT_TRUE(ConvertSource("-quality 90", "plain.jpg"));
  for (const char* name : {"plain.bmp", "plain.jpg"}) {
    const TBytes plain = ReadBytes(dir_.File(name));
    // The packed file keeps the name of the plain one. The extension still selects BMP or JPEG,
    // while the packing shows only in the first bytes.
    const TBytes packed = PackPictureFile(plain);
    ASSERT_FALSE(packed.empty());
    const std::u16string fileName = SystemToUtf16(name);
    TPixelBuffer fromPlain;
    TPixelBuffer fromPacked;
    ASSERT_EQ(DecodeBytes(plain, fileName, fromPlain), TPictureDecodeResult::kOk);
    ASSERT_EQ(DecodeBytes(packed, fileName, fromPacked), TPictureDecodeResult::kOk) << name;
    EXPECT_TRUE(SamePicture(fromPlain, fromPacked)) << name;
  }
}

TEST_F(ImageMagickPictureTest, RefusesCmykAndDamagedJpegs) {
  ASSERT_TRUE(ConvertSource("-colorspace CMYK", "cmyk.jpg"));
  TPixelBuffer picture;
  EXPECT_EQ(DecodeBytes(ReadBytes(dir_.File("cmyk.jpg")), u"cmyk.jpg", picture), TPictureDecodeResult::kFailed);
  // A refused picture leaves no pixel memory behind.
  EXPECT_EQ(picture.Memory, nullptr);

  ASSERT_TRUE(ConvertSource("", "good.jpg"));
  const TBytes good = ReadBytes(dir_.File("good.jpg"));
  // Only the start-of-image marker, then rubbish.
  TBytes rubbish = {0xFF, 0xD8, 0x12, 0x34, 0x56};
  EXPECT_EQ(DecodeBytes(rubbish, u"a.jpg", picture), TPictureDecodeResult::kFailed);
  // A header cut short.
  EXPECT_EQ(DecodeBytes(TBytes(good.begin(), good.begin() + 40), u"a.jpg", picture), TPictureDecodeResult::kFailed);
  // Cut inside the scan: the library warns and fills in; that still loads.
  EXPECT_EQ(DecodeBytes(TBytes(good.begin(), good.end() - 200), u"a.jpg", picture), TPictureDecodeResult::kOk);
  // Dimensions beyond the limit in the frame header.
  TBytes huge = good;
  // Looks for the baseline frame header, FF C0. After the marker come two length bytes and one
  // precision byte, so the height is at offsets 5 and 6, high byte first; 0x7FFF declares 32767
  // rows. The search starts behind the start-of-image marker, and the bound keeps the offsets
  // inside the file.
  for (size_t i = 2; i + 9 < huge.size(); ++i) {
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = 0x7F;  // height high byte
      huge[i + 6] = 0xFF;
      break;
    }
  }
  EXPECT_EQ(DecodeBytes(huge, u"a.jpg", picture), TPictureDecodeResult::kFailed);
}

namespace {

// A small picture whose frame header is made to declare side x side: the
// scans then cover a corner only, which the library fills in, but it sets
// up its memory for the whole picture.
TBytes DeclareSize(TBytes jpeg, uint8_t frameMarker, int32_t side) {
  // Height and width are 16-bit values with the high byte first, at offsets 5 to 8 from the
  // marker: a side of 8192 is 0x2000 and is stored as 0x20, 0x00. The frame marker is 0xC0 for
  // baseline and 0xC2 for progressive files. The picture is passed by value, so one source can be
  // declared at several sizes.
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == frameMarker) {
      jpeg[i + 5] = jpeg[i + 7] = static_cast<uint8_t>(side >> 8);
      jpeg[i + 6] = jpeg[i + 8] = static_cast<uint8_t>(side);
      return jpeg;
    }
  }
  // Marks the test as failed but does not stop it; the caller goes on with the unchanged picture.
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

}  // namespace

TEST_F(ImageMagickPictureTest, KeepsTheLibrarysMemoryWithinItsBudget) {
  ASSERT_TRUE(Convert("-size 16x16 -seed 3 plasma:fractal -interlace JPEG -quality 50", "progressive.jpg"));
  ASSERT_TRUE(Convert("-size 16x16 -seed 3 plasma:fractal -colorspace gray -interlace JPEG", "grey.jpg"));
  ASSERT_TRUE(Convert("-size 16x16 -seed 3 plasma:fractal -quality 50", "baseline.jpg"));
  const TBytes progressive = ReadBytes(dir_.File("progressive.jpg"));
  const TBytes grey = ReadBytes(dir_.File("grey.jpg"));
  const TBytes baseline = ReadBytes(dir_.File("baseline.jpg"));
  struct TCase {
    const char* What;
    TBytes File;
    int32_t Side;  // 0: refused
  };
  // A progressive picture keeps every coefficient, 2 bytes a sample: 8192
  // a side needs 192 MB in colour (two chroma planes of a quarter) and 128
  // MB in grey, beyond the 64 MB budget; 2048 a side needs 12 MB. A
  // baseline picture needs a few rows only, whatever its size.
  const TCase cases[] = {
      {"progressive 8192", DeclareSize(progressive, 0xC2, 8192), 0},
      {"grey progressive 8192", DeclareSize(grey, 0xC2, 8192), 0},
      {"progressive 2048", DeclareSize(progressive, 0xC2, 2048), 2048},
      {"baseline 4096", DeclareSize(baseline, 0xC0, 4096), 4096},
  };
  for (const TCase& c : cases) {
    // Each file is under 1 KiB, so its length gives no hint of the memory it asks for; the
    // declared size alone makes the difference.
    EXPECT_LT(c.File.size(), 1024u) << c.What;
    TPixelBuffer picture;
    const TPictureDecodeResult result = DecodeBytes(c.File, u"big.jpg", picture);
    if (c.Side > 0) {
      EXPECT_EQ(result, TPictureDecodeResult::kOk) << c.What;
      EXPECT_EQ(picture.Width, c.Side) << c.What;
      EXPECT_EQ(picture.Height, c.Side) << c.What;
    } else {
      // LoadPicture turns this into fatal error 3.
      EXPECT_EQ(result, TPictureDecodeResult::kFailed) << c.What;
      EXPECT_EQ(picture.Memory, nullptr) << c.What;
    }
  }
}

TEST(PictureFilesTest, PicksTheFormatByTheExtension) {
  TBmpFields fields;
  // One pixel of three bytes, with a fourth to pad the row to a multiple of four.
  fields.Pixels = {1, 2, 3, 0};
  const TBytes bmp = MakeBmp(fields);
  struct TCase {
    const char16_t* name;
    TPictureDecodeResult result;
  };
  // The same BMP bytes are decoded under each name, so a different result is due to the name
  // alone. The extension counts in any case, a dot in a folder name starts none, and a name
  // without a dot has none. Spellings such as "jpeg" are not known.
  const TCase cases[] = {
      {u"a.bmp", TPictureDecodeResult::kOk},
      {u"Dir/A.Bmp", TPictureDecodeResult::kOk},
      {u"a.png", TPictureDecodeResult::kUnknownFormat},
      {u"a.jpeg", TPictureDecodeResult::kUnknownFormat},
      {u"a.bmp/b", TPictureDecodeResult::kUnknownFormat},
      {u"bmp", TPictureDecodeResult::kUnknownFormat},
      // Not a JPEG, so taken for a packed one, which it is not either.
      {u"a.jpg", TPictureDecodeResult::kFailed},
  };
  for (const TCase& c : cases) {
    TPixelBuffer picture;
    EXPECT_EQ(DecodeBytes(bmp, c.name, picture), c.result) << Utf16ToUtf8(c.name);
  }
}

TEST(PictureFilesTest, RefusesDamagedPackedPictures) {
  TBmpFields fields;
  fields.Width = 40;
  fields.Height = 30;
  // A row of 40 pixels has 120 bytes, already a multiple of four, so these 30 rows need no
  // padding.
  fields.Pixels.assign(120 * 30, 0x5A);
  const TBytes packed = PackPictureFile(MakeBmp(fields));
  TPixelBuffer picture;
  ASSERT_EQ(DecodeBytes(packed, u"p.bmp", picture), TPictureDecodeResult::kOk);
  // Cut short, one byte changed inside the deflate data or its check sum,
  // nothing but the four skipped bytes, and nothing at all.
  TBytes flipped = packed;
  flipped[packed.size() / 2] ^= 0x10;
  TBytes badCheck = packed;
  // The last byte belongs to the check sum, so the picture data still inflates unchanged and only
  // the final check can tell.
  badCheck.back() ^= 1;
  for (const TBytes& bad : {TBytes(packed.begin(), packed.end() - 10), flipped, badCheck,
                            TBytes(packed.begin(), packed.begin() + 4), TBytes{}}) {
    EXPECT_EQ(DecodeBytes(bad, u"p.bmp", picture), TPictureDecodeResult::kFailed) << bad.size();
    // picture held a good picture before the loop, so this also shows that a failed decode does
    // not leave the old one in place.
    EXPECT_EQ(picture.Memory, nullptr);
  }
}

namespace {

// A pack holding the given files, stored uncompressed.
std::u16string MakePack(const TTempDir& dir, const std::vector<std::pair<std::string, TBytes>>& files) {
  // The files are first written below content/, and zip runs inside that folder so that entry
  // names are relative, as in "Sub/Packed.bmp". The pack is written one level up, outside the
  // folder it is made from. Names are put in single quotes for the shell and so must not contain
  // one.
  std::string list;
  for (const auto& [name, bytes] : files) {
    // Names may hold folders, which have to exist before the file can be written.
    std::filesystem::create_directories(std::filesystem::path(dir.File("content/" + name)).parent_path());
    EXPECT_TRUE(dir.WriteFile("content/" + name, bytes));
    list += " '" + name + "'";
  }
  TBytes ignored;
  // The change of directory happens in the shell that runs the command, so the test's own working
  // directory stays as it is.
  EXPECT_TRUE(RunCommand("cd '" + dir.File("content") + "' && zip -q -0 -X ../pack.ovk" + list, ignored));
  return dir.File16("pack.ovk");
}

}  // namespace

TEST(PictureFilesDeathTest, LoadPictureEndsTheProgramOnBadFiles) {
  TTempDir dir;
  TBmpFields fields;
  fields.Width = 2;
  // Two pixels take six bytes, and two more pad the row to eight.
  fields.Pixels = {1, 2, 3, 4, 5, 6, 0, 0};
  const TBytes bmp = MakeBmp(fields);
  TBytes truncated(bmp.begin(), bmp.end() - 3);
  TBytes notPacked = bmp;
  // Without the "BM" at its start the file counts as packed, and then fails to unpack.
  notPacked[0] = 'X';
  const std::u16string pack = MakePack(dir, {{"Good.bmp", bmp},
                                             {"Sub/Packed.bmp", PackPictureFile(bmp)},
                                             {"Picture.png", bmp},
                                             {"Short.bmp", truncated},
                                             {"Rubbish.bmp", notPacked}});
  TZipArchive archive(pack);
  TPixelBuffer picture;
  // The entry is called "Good.bmp", so this also shows that the lookup ignores case.
  LoadPicture(archive, u"good.BMP", picture);
  // The second pixel is stored as 4, 5, 6 in the order blue, green, red, which reads as
  // 0x00060504.
  EXPECT_EQ(PixelAt(picture, 1, 0), 0x00060504u);
  TPixelBuffer packed;
  LoadPicture(archive, u"Sub/Packed.bmp", packed);
  EXPECT_TRUE(SamePicture(picture, packed));

  // The exit happens in a child process, so archive and picture remain usable for the checks that
  // follow. The pattern is matched against what the child wrote to standard error.
  EXPECT_EXIT(LoadPicture(archive, u"Picture.png", picture), testing::ExitedWithCode(1),
              "Graphic file format undefined in file Picture\\.png");
  EXPECT_EXIT(LoadPicture(archive, u"Short.bmp", picture), testing::ExitedWithCode(1),
              "Cannot load graphic-file Short\\.bmp");
  // The message repeats the name as the caller wrote it, not as the entry "Rubbish.bmp" is
  // spelled.
  EXPECT_EXIT(LoadPicture(archive, u"rubbish.bmp", picture), testing::ExitedWithCode(1),
              "Cannot load graphic-file rubbish\\.bmp");
  EXPECT_EXIT(LoadPicture(archive, u"Missing.bmp", picture), testing::ExitedWithCode(1),
              "File not found in zip-archive Missing\\.bmp\n" + Utf16ToUtf8(pack) + "\n$");
}

TEST(PictureFilesTest, EveryPictureOfOurPacksDecodes) {
  const std::filesystem::path bin = std::filesystem::path(ORVANE_BINARY_DIR) / "bin";
  std::vector<std::filesystem::path> packs;
  for (const char* folder : {"Base", "Games"}) {
    std::error_code error;
    // With an error code passed in, a missing folder gives an empty range instead of an exception,
    // so a tree without content reaches the skip below.
    for (const auto& entry : std::filesystem::directory_iterator(bin / folder, error)) {
      if (entry.path().extension() == ".ovk") packs.push_back(entry.path());
    }
  }
  if (packs.empty()) GTEST_SKIP() << "no generated packs in " << bin.string() << " (build the content first)";
  int pictures = 0;
  int packedPictures = 0;
  int jpegs = 0;
  for (const auto& path : packs) {
    TZipArchive archive(SystemToUtf16(path.string()));
    for (int32_t i = 0; i < archive.EntryNames.Count(); ++i) {
      const std::u16string name = archive.EntryNames.Get(i);
      // The entry list holds upper-case names, so comparing with upper-case endings is enough.
      const bool isBmp = name.ends_with(u".BMP");
      const bool isJpeg = name.ends_with(u".JPG");
      if (!isBmp && !isJpeg) continue;
      TMemoryDataStream file;
      ReadPackFile(archive, name, file);
      // Uses the start bytes of BMP and JPEG to count packed pictures. The size is tested first
      // because both bytes are read.
      const bool plain = file.Size() >= 2 && ((file.Data()[0] == 'B' && file.Data()[1] == 'M') ||
                                              (file.Data()[0] == 0xFF && file.Data()[1] == 0xD8));
      TPixelBuffer picture;
      EXPECT_EQ(DecodePictureFile(file, name, picture), TPictureDecodeResult::kOk)
          << path.filename().string() << ": " << Utf16ToUtf8(name);
      EXPECT_GT(picture.Width, 0);
      ++pictures;
      packedPictures += plain ? 0 : 1;
      jpegs += isJpeg ? 1 : 0;
    }
  }
  // The loop would also succeed if it found nothing to decode, so these totals make sure that
  // enough pictures of each kind were met.
  EXPECT_GT(pictures, 66);
  EXPECT_GT(packedPictures, 0) << "the packs should hold packed pictures";
  EXPECT_GT(jpegs, 0) << "the packs should hold JPEG pictures";
}
