// Decoding and scaling every base picture to its size on a 1920 x 1080 back
// buffer, ours against ImageMagick resizing the same files with its point,
// triangle and spline filters. ImageMagick runs as separate processes: once
// per picture (what a per-file conversion costs) and once with all pictures
// in one process (its decode and resize alone), on one thread as ours and on
// every core; ours runs in process, from the pack itself, inflating every
// entry on the way.
//
// Usage: picture_scaling_bench [repetitions] [base pack]
// Without a pack argument, the pack built beside this program is used; when
// there is none, pictures are made with ImageMagick.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/resources/base_pictures.h"
#include "app/resources/bmp_file.h"
#include "app/resources/picture_files.h"
#include "app/resources/picture_scaling.h"
#include "core/lists/system_encoding.h"
#include "core/zip/pack_file.h"
#include "core/zip/zip_archive.h"

namespace {

constexpr const char* kConvert = "/usr/bin/convert";
constexpr int32_t kBufferWidth = 1920;
constexpr int32_t kBufferHeight = 1080;

using TClock = std::chrono::steady_clock;

struct TPicture {
  std::u16string entryName;  // in the pack; empty for made-up pictures
  std::string plainFile;     // the plain BMP or JPEG on disk, for ImageMagick
  int32_t width = 0;         // the size on the back buffer
  int32_t height = 0;
};

enum class TMode { kNearest, kBilinear, kSpline };
const char* const kModeNames[] = {"nearest", "bilinear", "spline"};
const char* const kFilters[] = {"Point", "Triangle", "Spline"};

// 1920 x 1080 is wider than 4:3: one logical unit is 1080 / 480 pixels.
int32_t ScaleLogical(int32_t v) { return static_cast<int32_t>(int64_t{v} * kBufferHeight / 480); }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

double Seconds(TClock::duration d) { return std::chrono::duration<double>(d).count(); }

bool Run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

std::string DefaultPack() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return (self.parent_path().parent_path() / "bin" / "Base" / "Base.ovk").string();
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The base pictures of the pack at their back-buffer sizes, each also written
// out in its plain form (packed ones unpacked) for ImageMagick.
std::vector<TPicture> PackPictures(TZipArchive& pack, const std::string& dir) {
  std::vector<TPicture> pictures;
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) {
    if (entry.FileName.empty()) continue;  // the cursor is shown unscaled
    TMemoryDataStream file;
    ReadPackFile(pack, entry.FileName, file);
    TPixelBuffer decoded;
    if (DecodePictureFile(file, entry.FileName, decoded) != TPictureDecodeResult::kOk) continue;
    TPicture picture;
    picture.entryName = std::u16string(entry.FileName);
    // The font pictures are scaled from their own size.
    picture.width = ScaleLogical(entry.DesignWidth > 0 ? entry.DesignWidth : decoded.Width);
    picture.height = ScaleLogical(entry.DesignHeight > 0 ? entry.DesignHeight : decoded.Height);
    std::string name;
    Utf16ToSystem(entry.FileName, name);
    std::replace(name.begin(), name.end(), '/', '_');
    picture.plainFile = dir + "/" + name;
    // ImageMagick needs the plain form: re-encode what we decoded only when
    // the stored file is packed.
    const uint8_t* data = file.Data();
    const bool plain = file.Size() >= 2 && ((data[0] == 'B' && data[1] == 'M') || (data[0] == 0xFF && data[1] == 0xD8));
    if (plain) {
      WriteFile(picture.plainFile, data, static_cast<size_t>(file.Size()));
    } else {
      TMemoryDataStream bmp;
      EncodeBmp(bmp, decoded);
      picture.plainFile += ".bmp";
      WriteFile(picture.plainFile, bmp.Data(), static_cast<size_t>(bmp.Size()));
    }
    pictures.push_back(std::move(picture));
  }
  return pictures;
}

// Stand-ins for a missing pack: pictures of the table's design sizes.
std::vector<TPicture> MadePictures(const std::string& dir) {
  std::vector<TPicture> pictures;
  int n = 0;
  for (const TBaseSpriteEntry& entry : BaseSpriteTable) {
    if (entry.DesignWidth <= 0) continue;
    TPicture picture;
    picture.plainFile = dir + "/made" + std::to_string(n) + (n % 4 == 0 ? ".jpg" : ".bmp");
    const std::string size = std::to_string(entry.DesignWidth) + "x" + std::to_string(entry.DesignHeight);
    const std::string format = n % 4 == 0 ? "" : "bmp3:";
    if (!Run(std::string(kConvert) + " -size " + size + " -seed " + std::to_string(n) + " plasma: " + format +
             Quoted(picture.plainFile))) {
      continue;
    }
    picture.width = ScaleLogical(entry.DesignWidth);
    picture.height = ScaleLogical(entry.DesignHeight);
    pictures.push_back(std::move(picture));
    ++n;
  }
  return pictures;
}

void Scale(const TPixelBuffer& source, TPixelBuffer& dest, TMode mode) {
  switch (mode) {
    case TMode::kNearest:
      ScaleNearest(source, dest);
      break;
    case TMode::kBilinear:
      ScaleBilinear(source, dest);
      break;
    case TMode::kSpline:
      Resample(dest, MakeRect(0, 0, dest.Width, dest.Height), source, MakeRect(0, 0, source.Width, source.Height));
      break;
  }
}

// Ours: read from the pack (or the file), decode, scale.
double TimeOurs(TZipArchive* pack, const std::vector<TPicture>& pictures, TMode mode) {
  const auto start = TClock::now();
  for (const TPicture& picture : pictures) {
    TMemoryDataStream file;
    if (pack != nullptr && !picture.entryName.empty()) {
      ReadPackFile(*pack, picture.entryName, file);
    } else {
      std::ifstream in(picture.plainFile, std::ios::binary);
      const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      file.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
      file.SetPosition(0);
    }
    const std::u16string name = picture.entryName.empty() ? SystemToUtf16(picture.plainFile) : picture.entryName;
    TPixelBuffer decoded;
    TPixelBuffer scaled;
    if (DecodePictureFile(file, name, decoded) != TPictureDecodeResult::kOk ||
        !InitPixelBuffer(picture.width, picture.height, 32, scaled, false)) {
      std::fprintf(stderr, "cannot decode %s\n", picture.plainFile.c_str());
      std::exit(1);
    }
    Scale(decoded, scaled, mode);
  }
  return Seconds(TClock::now() - start);
}

std::string ResizeArguments(const TPicture& picture, TMode mode) {
  return std::string("-filter ") + kFilters[static_cast<int>(mode)] + " -resize " + std::to_string(picture.width) +
         "x" + std::to_string(picture.height) + "!";
}

double TimeImageMagickPerPicture(const std::vector<TPicture>& pictures, TMode mode, const std::string& dir) {
  const auto start = TClock::now();
  for (const TPicture& picture : pictures) {
    Run(std::string(kConvert) + " " + Quoted(picture.plainFile) + " " + ResizeArguments(picture, mode) +
        " bmp3:" + Quoted(dir + "/out.bmp"));
  }
  return Seconds(TClock::now() - start);
}

// threads: 0 lets ImageMagick use every core; ours runs on one.
double TimeImageMagickBatch(const std::vector<TPicture>& pictures, TMode mode, int threads) {
  std::string command = kConvert;
  if (threads > 0) command += " -limit thread " + std::to_string(threads);
  for (const TPicture& picture : pictures) {
    command += " ( " + Quoted(picture.plainFile) + " " + ResizeArguments(picture, mode) + " )";
  }
  command += " null:";
  std::string escaped;
  for (const char c : command) {
    if (c == '(' || c == ')') escaped += '\\';
    escaped += c;
  }
  const auto start = TClock::now();
  Run(escaped);
  return Seconds(TClock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::string packPath = argc > 2 ? argv[2] : DefaultPack();
  if (access(kConvert, X_OK) != 0) {
    std::printf("ImageMagick is not installed at %s\n", kConvert);
    return 1;
  }
  char pattern[] = "/tmp/orvane-picture-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  const std::string dir = pattern;

  std::unique_ptr<TZipArchive> pack;
  std::vector<TPicture> pictures;
  if (!packPath.empty() && std::filesystem::exists(packPath)) {
    pack = std::make_unique<TZipArchive>(SystemToUtf16(packPath));
    pictures = PackPictures(*pack, dir);
    std::printf("base pack %s: %zu pictures\n", packPath.c_str(), pictures.size());
  } else {
    pictures = MadePictures(dir);
    std::printf("no base pack; %zu pictures made with ImageMagick\n", pictures.size());
  }
  if (pictures.empty()) return 1;
  int64_t pixels = 0;
  for (const TPicture& p : pictures) pixels += int64_t{p.width} * p.height;
  std::printf("target %d x %d, %.1f Mpixel written per pass, best of %d\n\n", kBufferWidth, kBufferHeight,
              static_cast<double>(pixels) / 1e6, repetitions);
  std::printf("%-9s %9s %11s %11s %11s %10s %10s %10s\n", "filter", "ours ms", "IM/file ms", "IM 1thr ms",
              "IM all ms", "x per file", "x 1 thread", "x all");
  bool goalMet = true;
  for (const TMode mode : {TMode::kNearest, TMode::kBilinear, TMode::kSpline}) {
    double ours = 1e9;
    double perFile = 1e9;
    double single = 1e9;
    double batch = 1e9;
    for (int r = 0; r < repetitions; ++r) {
      ours = std::min(ours, TimeOurs(pack.get(), pictures, mode));
      perFile = std::min(perFile, TimeImageMagickPerPicture(pictures, mode, dir));
      single = std::min(single, TimeImageMagickBatch(pictures, mode, 1));
      batch = std::min(batch, TimeImageMagickBatch(pictures, mode, 0));
    }
    std::printf("%-9s %9.1f %11.1f %11.1f %11.1f %10.1f %10.1f %10.1f\n", kModeNames[static_cast<int>(mode)],
                ours * 1e3, perFile * 1e3, single * 1e3, batch * 1e3, perFile / ours, single / ours, batch / ours);
    goalMet = goalMet && single / ours >= 5.0;
  }
  std::printf("\ngoal: 5 x faster than ImageMagick on one thread, in one process: %s\n", goalMet ? "met" : "not met");
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
