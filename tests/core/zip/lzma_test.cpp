/*
 * Checks LZMA decoding at three depths: the decoder object, the function for one zip entry, and
 * whole archives read through the zip reader. Most tests make a raw stream with liblzma or with
 * the item-by-item test encoder, put the zip header in front, decode it from memory and compare
 * the bytes with the source data, the encoder's own record or liblzma's output. The properties in
 * the header normally have to be those the stream was encoded with, since nothing in the raw
 * stream repeats them. A declared size equal to the data ends decoding there, while a larger one
 * makes the decoder depend on the end marker; many cases differ just in that. Random data and
 * damage come from fixed seeds, so failures repeat.
 */
#include "core/zip/lzma.h"

#include <lzma.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/lists/utf8.h"
#include "core/streams/memory_stream.h"
#include "core/zip/pack_file.h"
#include "core/zip/zip_archive.h"
#include "core/zip/zip_reader.h"
#include "tests/core/zip/lzma_test_encoder.h"
#include "tests/support/fake_stream.h"
#include "tests/support/zip_builder.h"

namespace {

using TBytes = std::vector<uint8_t>;

constexpr uint32_t kGiB = 1u << 30;

// Text-like bytes with many repeats, a run of zeros and a noisy tail, so that
// literals, matches and every kind of repeat occur.
TBytes SampleData(size_t size, uint32_t seed) {
  static const char* const kWords[] = {"segment", "picture", "game ", "clock", " alarm",
                                       "egg",     "the ",    "of",    "\n",    "octopus"};
  std::mt19937 rng(seed);
  TBytes out;
  while (out.size() < size) {
    // Of 16 kinds, 12 add a word, one adds up to 299 zeros and three add up to 39 random bytes.
    // The zero run and the noise may have length 0, in which case the loop just draws again.
    const uint32_t kind = rng() % 16;
    if (kind < 12) {
      const std::string w = kWords[rng() % 10];
      out.insert(out.end(), w.begin(), w.end());
    } else if (kind < 13) {
      out.insert(out.end(), rng() % 300, 0);
    } else {
      for (uint32_t i = rng() % 40; i > 0; --i) out.push_back(static_cast<uint8_t>(rng()));
    }
  }
  // The last piece may overshoot, so the output is cut to exactly the requested size.
  out.resize(size);
  return out;
}

// The 9-byte zip header in front of a raw stream.
TBytes ZipForm(const TBytes& props, const TBytes& raw, uint8_t major = 9, uint8_t minor = 4,
               uint16_t propsSize = 5) {
  // The layout is two version bytes, the properties size in little-endian order, then the five
  // properties bytes. propsSize changes just the number stated there, not how many bytes follow,
  // so a test can let the two disagree.
  TBytes out = {major, minor, static_cast<uint8_t>(propsSize), static_cast<uint8_t>(propsSize >> 8)};
  out.insert(out.end(), props.begin(), props.end());
  out.insert(out.end(), raw.begin(), raw.end());
  return out;
}

// Packs the three context settings into one byte and adds the dictionary size in little-endian
// order. For lc 3, lp 0, pb 2 the byte is (2 * 5 + 0) * 9 + 3 = 93, or 0x5D; the largest legal
// settings 8, 4, 4 give 224.
TBytes PropsOf(uint32_t lc, uint32_t lp, uint32_t pb, uint32_t dict) {
  return {static_cast<uint8_t>((pb * 5 + lp) * 9 + lc), static_cast<uint8_t>(dict),
          static_cast<uint8_t>(dict >> 8), static_cast<uint8_t>(dict >> 16),
          static_cast<uint8_t>(dict >> 24)};
}

// Out is filled on failure too, so tests can check what was written before the decoder gave up.
struct TDecoded {
  bool Ok = false;
  TBytes Out;
};

// A negative compressedSize stands for the payload's real size. Zero is passed on as it is, and a
// size larger than the payload simulates a source that ends too early.
TDecoded DecodeEntry(const TBytes& payload, int64_t declaredSize, int64_t compressedSize = -1) {
  TMemoryDataStream source;
  source.Write(payload.data(), static_cast<int32_t>(payload.size()));
  // Writing leaves the position at the end, so without this rewind the decoder would find no
  // input.
  source.SetPosition(0);
  TMemoryDataStream dest;
  TDecoded r;
  r.Ok = DecodeLzmaEntry(source, dest,
                         compressedSize < 0 ? static_cast<int64_t>(payload.size()) : compressedSize,
                         declaredSize);
  r.Out.assign(dest.Data(), dest.Data() + dest.Size());
  return r;
}

// The reference encoder: with the end marker (LZMA1) or without (LZMA1EXT).
TBytes ReferenceEncode(const TBytes& data, lzma_options_lzma opts, bool endMarker) {
  // opts is a copy, so neither this flag nor the pointer in the filter list touches the caller's
  // options. For LZMA1EXT, zero flags mean that no end marker is written.
  opts.ext_flags = 0;
  const lzma_filter filters[] = {
      {endMarker ? LZMA_FILTER_LZMA1 : LZMA_FILTER_LZMA1EXT, &opts}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  // These are EXPECT checks because ASSERT can't be used in a function that returns a value.
  EXPECT_EQ(lzma_raw_encoder(&strm, filters), LZMA_OK);
  // The stream is coded in a single call, so the buffer needs room for the worst case: half as
  // much again as the data, plus 1024 bytes that also cover very small inputs.
  TBytes out(data.size() + data.size() / 2 + 1024);
  strm.next_in = data.data();
  strm.avail_in = data.size();
  strm.next_out = out.data();
  strm.avail_out = out.size();
  EXPECT_EQ(lzma_code(&strm, LZMA_FINISH), LZMA_STREAM_END);
  out.resize(strm.total_out);
  lzma_end(&strm);
  return out;
}

// The reference decoder told the size, with the end marker allowed there.
// out holds what it produced, also when it fails.
bool ReferenceDecode(const TBytes& raw, lzma_options_lzma opts, uint64_t size, TBytes& out) {
  opts.ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  // The size is stored in the options as two 32-bit halves, and this macro splits it. It must be
  // set before the decoder is created from the filter list.
  lzma_set_ext_size(opts, size);
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opts}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream strm = LZMA_STREAM_INIT;
  // One byte more than the expected size, so the output space does not run out just where the
  // decoder has to report the end.
  out.assign(size + 1, 0);
  if (lzma_raw_decoder(&strm, filters) != LZMA_OK) return false;
  strm.next_in = raw.data();
  strm.avail_in = raw.size();
  strm.next_out = out.data();
  strm.avail_out = out.size();
  const lzma_ret ret = lzma_code(&strm, LZMA_FINISH);
  out.resize(strm.total_out);
  lzma_end(&strm);
  // Reaching the end isn't enough: the number of bytes must match as well.
  return ret == LZMA_STREAM_END && out.size() == size;
}

// The preset fills in every field, so it has to come first and the overrides after it. A dict of 0
// keeps the preset's dictionary size.
lzma_options_lzma Options(uint32_t preset, uint32_t lc, uint32_t lp, uint32_t pb, uint32_t dict = 0) {
  lzma_options_lzma opts{};
  lzma_lzma_preset(&opts, preset);
  opts.lc = lc;
  opts.lp = lp;
  opts.pb = pb;
  if (dict != 0) opts.dict_size = dict;
  return opts;
}

TBytes PropsOf(const lzma_options_lzma& opts) { return PropsOf(opts.lc, opts.lp, opts.pb, opts.dict_size); }

// ---------------------------------------------------------------------------
// Properties and window

TEST(LzmaDecoderTest, PropertiesSetTheWindow) {
  // The cases pin down two sizes. The smaller of dictionary and limit, but at least 1, is the
  // distance check size; the same value, but at least 4096, is the window. A dictionary of 1 GiB
  // with limit 300 thus gives 300 and 4096. Limit -1 means no cap, and a cap does not rescue a
  // dictionary of 2 GiB or more.
  struct {
    uint8_t first;
    uint32_t dict;
    int32_t limit;
    bool ok;
    int32_t window;
    // -1 leaves the check size uncompared, as in the refused cases.
    int32_t checkSize;
  } const cases[] = {
      {0x5D, 65536, -1, true, 65536, 65536},
      {0x5D, 100, -1, true, 4096, 100},
      {0x5D, 0, -1, true, 4096, 1},
      {224, 4096, -1, true, 4096, 4096},  // lc 8, lp 4, pb 4
      {225, 4096, -1, false, 0, -1},
      {255, 4096, -1, false, 0, -1},
      {0x5D, 0x80000000u, -1, false, 0, -1},
      {0x5D, 0xFFFFFFFFu, -1, false, 0, -1},
      // A capped dictionary sizes the window by the cap.
      {0x5D, kGiB, 300, true, 4096, 300},
      {0x5D, kGiB, 100000, true, 100000, 100000},
      {0x5D, 5000, 100000, true, 5000, 5000},
      {0x5D, 0x80000000u, 100, false, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "props " << int{c.first} << " dict " << c.dict << " limit " << c.limit);
    // PropsOf supplies the four dictionary bytes; the first byte is then replaced, because values
    // such as 225 have no legal settings that would produce them.
    TBytes props = PropsOf(0, 0, 0, c.dict);
    props[0] = c.first;
    TLzmaDecoder decoder;
    EXPECT_EQ(decoder.SetProperties(props.data(), c.limit), c.ok);
    if (c.ok) {
      EXPECT_EQ(decoder.WindowSize(), c.window);
    }
    if (c.checkSize != -1) {
      EXPECT_EQ(decoder.DictionaryCheckSize(), c.checkSize);
    }
  }
}

TEST(LzmaDecoderTest, DecoderCanBeReusedWithNewProperties) {
  const TBytes data = SampleData(20000, 7);
  // One decoder serves all four streams, and the first settings come back after larger ones.
  // Probabilities or window bytes left over from the stream before would show as wrong output.
  TLzmaDecoder decoder;
  for (const auto& [lc, lp, pb] : {std::tuple{3u, 0u, 2u}, {0u, 4u, 4u}, {3u, 0u, 2u}, {1u, 1u, 0u}}) {
    const lzma_options_lzma opts = Options(6, lc, lp, pb, 8192);
    const TBytes raw = ReferenceEncode(data, opts, true);
    ASSERT_TRUE(decoder.SetProperties(PropsOf(opts).data(), -1));
    TMemoryDataStream source, dest;
    source.Write(raw.data(), static_cast<int32_t>(raw.size()));
    source.SetPosition(0);
    ASSERT_TRUE(decoder.Decode(source, dest, static_cast<int64_t>(data.size())));
    EXPECT_EQ(TBytes(dest.Data(), dest.Data() + dest.Size()), data);
  }
}

TEST(LzmaDecoderTest, HeaderVersionAndPropertiesSizeAreIgnored) {
  const TBytes data = SampleData(3000, 1);
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
  const TBytes raw = ReferenceEncode(data, opts, true);
  // Five properties bytes follow the header whatever size it states, so a decoder that skipped by
  // the stated 0 or 0xFFFF would start the stream at the wrong place.
  for (const auto& [major, minor, size] : {std::tuple{9, 4, 5}, {0, 0, 0}, {255, 255, 0xFFFF}, {26, 2, 7}}) {
    const TDecoded r = DecodeEntry(ZipForm(PropsOf(opts), raw, static_cast<uint8_t>(major),
                                           static_cast<uint8_t>(minor), static_cast<uint16_t>(size)),
                                   static_cast<int64_t>(data.size()));
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Out, data);
  }
}

// ---------------------------------------------------------------------------
// Against the reference library

TEST(LzmaDecoderTest, MatchesReferenceForEveryContextSetting) {
  const TBytes data = SampleData(40000, 2);
  for (uint32_t lc = 0; lc <= 4; ++lc) {
    // liblzma accepts lc + lp up to 4, which leaves 15 pairs. With five values of pb and both
    // endings that makes 150 streams; larger sums are covered by the test encoder further down.
    for (uint32_t lp = 0; lc + lp <= 4; ++lp) {
      for (uint32_t pb = 0; pb <= 4; ++pb) {
        for (const bool endMarker : {true, false}) {
          SCOPED_TRACE(testing::Message() << "lc " << lc << " lp " << lp << " pb " << pb
                                          << (endMarker ? " with" : " without") << " end marker");
          // Presets 1 and 6 use liblzma's fast and normal modes, so alternating them varies how
          // matches and repeats are chosen.
          const lzma_options_lzma opts = Options(pb % 2 == 0 ? 6 : 1, lc, lp, pb, 1 << 16);
          const TBytes raw = ReferenceEncode(data, opts, endMarker);
          TBytes reference;
          // The reference has to decode the stream first; otherwise a mismatch below could not be
          // blamed on our decoder.
          ASSERT_TRUE(ReferenceDecode(raw, opts, data.size(), reference));
          const TDecoded r = DecodeEntry(ZipForm(PropsOf(opts), raw), static_cast<int64_t>(data.size()));
          EXPECT_TRUE(r.Ok);
          EXPECT_TRUE(r.Out == reference);
        }
      }
    }
  }
}

TEST(LzmaDecoderTest, MatchesReferenceAcrossPresetsAndDictionaries) {
  // 400000 bytes are many times the small dictionaries: at 4096 the output fills the window more
  // than 97 times.
  const TBytes data = SampleData(400000, 3);
  struct {
    uint32_t preset;
    uint32_t dict;  // 0: the preset's
  } const cases[] = {{0, 0},    {1, 0},    {2, 0},     {3, 0},    {4, 0},    {5, 0},
                     {6, 0},    {7, 0},    {8, 0},     {9, 0},    {9 | LZMA_PRESET_EXTREME, 0},
                     {6, 4096}, {1, 4096}, {6, 10000}, {6, 65536}};
  for (const auto& c : cases) {
    for (const bool endMarker : {true, false}) {
      // The mask removes the extreme flag, which is the top bit, so both variants of preset 9
      // print as 9.
      SCOPED_TRACE(testing::Message() << "preset " << (c.preset & 15) << " dict " << c.dict
                                      << (endMarker ? " with" : " without") << " end marker");
      const lzma_options_lzma opts = Options(c.preset, 3, 0, 2, c.dict);
      const TBytes raw = ReferenceEncode(data, opts, endMarker);
      const TDecoded r = DecodeEntry(ZipForm(PropsOf(opts), raw), static_cast<int64_t>(data.size()));
      EXPECT_TRUE(r.Ok);
      EXPECT_TRUE(r.Out == data);
    }
  }
}

// On damaged streams both decoders give the same bytes as far as both get,
// and whatever the reference accepts, ours decodes to the same bytes.
TEST(LzmaDecoderTest, DamagedStreamsDecodeLikeTheReference) {
  const TBytes data = SampleData(5000, 4);
  std::mt19937 rng(99);
  int oursAccepted = 0;
  for (const bool endMarker : {true, false}) {
    // The dictionary is smaller than the 5000 bytes of data, so the window wraps in these streams
    // too.
    const lzma_options_lzma opts = Options(6, 3, 0, 2, 4096);
    const TBytes raw = ReferenceEncode(data, opts, endMarker);
    for (int round = 0; round < 1500; ++round) {
      SCOPED_TRACE(testing::Message() << "round " << round);
      TBytes damaged = raw;
      for (uint32_t n = 1 + rng() % 3; n > 0; --n) {
        // The XOR value lies between 1 and 255, so every hit changes its byte; a second hit on the
        // same byte could still undo the first.
        damaged[rng() % damaged.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
      }
      const TDecoded r = DecodeEntry(ZipForm(PropsOf(opts), damaged), static_cast<int64_t>(data.size()));
      TBytes reference;
      const bool referenceOk = ReferenceDecode(damaged, opts, data.size(), reference);
      // The two decoders may stop at different places in a broken stream, so just the length that
      // both reached is compared.
      const size_t common = std::min(r.Out.size(), reference.size());
      EXPECT_TRUE(std::equal(r.Out.begin(), r.Out.begin() + static_cast<std::ptrdiff_t>(common),
                             reference.begin()));
      // Acceptance is compared one way. Ours may accept a stream that the reference refuses, and
      // the limit after the loops keeps that from becoming common.
      if (referenceOk) {
        EXPECT_TRUE(r.Ok);
        EXPECT_TRUE(r.Out == reference);
      }
      if (r.Ok) {
        ++oursAccepted;
        EXPECT_LE(r.Out.size(), data.size());
      }
    }
  }
  // Damage in the range coder's last bytes can go unseen; most damage shows.
  EXPECT_LT(oursAccepted, 1000);
}

// ---------------------------------------------------------------------------
// Streams built item by item

// Streams only our own writer can make: context settings beyond what the
// reference library takes, and every kind of item in sequence.
TEST(LzmaDecoderTest, DecodesEveryItemKindWithLargeContexts) {
  // The settings 8 and 4 give lc + lp = 12, and with it 768 << 12 literal probabilities, the
  // largest table the format allows.
  for (const auto& [lc, lp, pb] : {std::tuple{8u, 4u, 4u}, {8u, 0u, 0u}, {0u, 4u, 4u}, {5u, 3u, 1u}}) {
    SCOPED_TRACE(testing::Message() << "lc " << lc << " lp " << lp << " pb " << pb);
    TLzmaTestEncoder enc(lc, lp, pb);
    std::mt19937 rng(lc * 100 + lp * 10 + pb);
    for (int i = 0; i < 3000; ++i) {
      const size_t produced = enc.Expected().size();
      // The first 20 items are literals, so later matches and repeats have bytes to refer to.
      const uint32_t kind = produced < 20 ? 0 : rng() % 6;
      if (kind <= 1) {
        // The modulus 7 covers the five letters, the zero byte and 0xFF, and leaves out the
        // string's own terminator. So few values make literals repeat often.
        enc.Literal(static_cast<uint8_t>("abcab\0\xff"[rng() % 7]));
      } else if (kind == 2) {
        // Distances count from 0, so produced - 1 reaches the very first byte. Lengths run from 2
        // to 273, the full range of the format.
        enc.Match(rng() % std::min<size_t>(produced, 5000), 2 + rng() % 272);
      } else if (kind == 3) {
        enc.Rep(rng() % 4, 2 + rng() % 40);
      } else if (kind == 4) {
        enc.ShortRep();
      } else {
        // Distances 0 to 3 are coded by their slot alone, without extra bits, so they take another
        // path through the decoder than the far matches above.
        enc.Match(rng() % 4, 2 + rng() % 6);
      }
    }
    enc.EndMarker();
    const TBytes expected = enc.Expected();
    // 3000 items of at most 273 bytes make 819000, less than the 1048576-byte dictionary stated
    // here, so the dictionary limit can't refuse any distance.
    const TBytes payload = ZipForm(enc.Properties(1 << 20), enc.Finish());
    // With the exact size the output is complete without the marker; with one byte more, just the
    // marker can end it successfully.
    for (const int64_t declared : {static_cast<int64_t>(expected.size()), static_cast<int64_t>(expected.size()) + 1}) {
      const TDecoded r = DecodeEntry(payload, declared);
      EXPECT_TRUE(r.Ok);
      EXPECT_TRUE(r.Out == expected);
    }
  }
}

// With a 4096-byte window every match that crosses the window's end is split
// around a write; the history behind it must survive.
TEST(LzmaDecoderTest, MatchesAcrossTheWindowEnd) {
  // room is the number of bytes still free before the window's end when the crossing match starts.
  // With room 3, 4093 bytes are out and the match is 5 to 24 long: three bytes fit and at least
  // two land after the wrap.
  for (uint32_t room = 1; room <= 12; ++room) {
    // The last distance, 4095 - room, reaches back to the first byte produced. The short ones make
    // the copy overlap its own output, on both sides of the wrap when the match is long enough.
    for (const uint32_t dist : {0u, 2u, 7u, 8u, 300u, 4095u - room}) {
      SCOPED_TRACE(testing::Message() << "room " << room << " distance " << dist);
      TLzmaTestEncoder enc(3, 0, 2);
      std::mt19937 rng(room * 7 + dist);
      while (enc.Expected().size() < 4096 - room) {
        // Random items must fill the output to exactly 4096 - room. Matches are clipped to what is
        // left, and a single missing byte has to be a literal, as a match has at least two bytes.
        const uint32_t left = 4096 - room - static_cast<uint32_t>(enc.Expected().size());
        if (enc.Expected().size() < 10 || left < 2 || rng() % 3 != 0) {
          enc.Literal(static_cast<uint8_t>(rng()));
        } else {
          enc.Match(rng() % enc.Expected().size(), std::min<uint32_t>(2 + rng() % 30, left));
        }
      }
      ASSERT_EQ(enc.Expected().size(), 4096 - room);
      enc.Match(dist, 2 + room + rng() % 20);
      // Uses the crossing match's distance again right after the split, which shows whether the
      // decoder kept it.
      enc.Rep(0, 4);
      // Zero-based 4095 is a distance of 4096, the whole window: the copy reads the oldest byte
      // still held, in the slot about to be overwritten.
      enc.Match(4095, 9);
      for (int i = 0; i < 30; ++i) enc.Literal('q');
      enc.EndMarker();
      const TBytes expected = enc.Expected();
      // The declared size is far above the real output, so the end marker has to end the stream.
      const TDecoded r = DecodeEntry(ZipForm(enc.Properties(4096), enc.Finish()), 100000);
      EXPECT_TRUE(r.Ok);
      EXPECT_TRUE(r.Out == expected);
    }
  }
}

// The tests built item by item trust the encoder's own record of its output. Decoding such a
// stream with liblzma gives that record an independent check, with settings that the library
// accepts.
TEST(LzmaDecoderTest, TestEncoderAgreesWithReference) {
  TLzmaTestEncoder enc(3, 0, 2);
  std::mt19937 rng(5);
  for (int i = 0; i < 2000; ++i) {
    const size_t produced = enc.Expected().size();
    // Ten literals come first, so every distance and repeat that follows is valid and the stream
    // must decode in full.
    const uint32_t kind = produced < 10 ? 0 : rng() % 4;
    if (kind == 0) enc.Literal(static_cast<uint8_t>(rng() % 4));
    if (kind == 1) enc.Match(rng() % produced, 2 + rng() % 272);
    if (kind == 2) enc.Rep(rng() % 4, 2 + rng() % 272);
    if (kind == 3) enc.ShortRep();
  }
  enc.EndMarker();
  const TBytes expected = enc.Expected();
  TBytes reference;
  lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 20);
  ASSERT_TRUE(ReferenceDecode(enc.Finish(), opts, expected.size(), reference));
  EXPECT_TRUE(reference == expected);
}

// Every match must stay within the bytes produced so far and the dictionary.
TEST(LzmaDecoderTest, DistancesOutsideTheOutputFail) {
  enum TItem { kLiteral, kMatch, kRep, kShortRep };
  // For a literal, a holds the byte itself; a short repeat uses neither field.
  struct TStep {
    TItem item;
    uint32_t a = 0;  // match distance or repeat index
    uint32_t len = 2;
  };
  // Distances count from 0: after two literals, 1 is the first byte and 2 is already outside. The
  // four repeat distances start at 0, so a single byte of output makes all of them usable. In the
  // dictionary cases 201 bytes are out, yet with a dictionary of 100 the value 99 passes and 150
  // fails, although the 4096-byte window would still hold that byte.
  struct {
    const char* name;
    std::vector<TStep> steps;
    uint32_t dict;
    bool ok;
  } const cases[] = {
      {"match first", {{kMatch, 0, 2}}, 4096, false},
      {"rep0 first", {{kRep, 0, 3}}, 4096, false},
      {"rep3 first", {{kRep, 3, 3}}, 4096, false},
      {"short rep first", {{kShortRep}}, 4096, false},
      {"distance equal to output", {{kLiteral, 'a'}, {kLiteral, 'b'}, {kMatch, 2, 4}}, 4096, false},
      {"distance far beyond output", {{kLiteral, 'a'}, {kMatch, 3000000, 4}}, 1 << 24, false},
      {"last byte of output", {{kLiteral, 'a'}, {kLiteral, 'b'}, {kMatch, 1, 9}}, 4096, true},
      {"repeats after one byte", {{kLiteral, 'a'}, {kShortRep}, {kRep, 2, 5}, {kRep, 3, 2}}, 4096, true},
      {"beyond the dictionary", {{kLiteral, 'a'}, {kMatch, 0, 200}, {kMatch, 150, 2}}, 100, false},
      {"at the dictionary's edge", {{kLiteral, 'a'}, {kMatch, 0, 200}, {kMatch, 99, 2}}, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TLzmaTestEncoder enc(3, 0, 2);
    for (const TStep& s : c.steps) {
      if (s.item == kLiteral) enc.Literal(static_cast<uint8_t>(s.a));
      if (s.item == kMatch) enc.Match(s.a, s.len);
      if (s.item == kRep) enc.Rep(s.a, s.len);
      if (s.item == kShortRep) enc.ShortRep();
    }
    // Bytes after the bad item, so that a decoder that goes on has work.
    for (int i = 0; i < 50; ++i) enc.Literal('z');
    enc.EndMarker();
    const TBytes expected = enc.Expected();
    // 1000 is more than any case here produces, so a failure can't come from the declared size.
    const TDecoded r = DecodeEntry(ZipForm(enc.Properties(c.dict), enc.Finish()), 1000);
    EXPECT_EQ(r.Ok, c.ok);
    if (c.ok) {
      EXPECT_TRUE(r.Out == expected);
    }
    // The bytes before a bad item still reach the target.
    if (!c.ok) {
      EXPECT_TRUE(std::equal(r.Out.begin(), r.Out.end(), expected.begin()));
    }
  }
}

TEST(LzmaDecoderTest, OutputBeyondTheDeclaredSizeFails) {
  TLzmaTestEncoder enc(3, 0, 2);
  for (int i = 0; i < 10; ++i) enc.Literal(static_cast<uint8_t>('a' + i));
  // The distance is 10 bytes, so the match repeats the ten letters ten times and brings the output
  // to 110 bytes.
  enc.Match(9, 100);
  enc.EndMarker();
  const TBytes payload = ZipForm(enc.Properties(4096), enc.Finish());
  EXPECT_TRUE(DecodeEntry(payload, 110).Ok);
  EXPECT_TRUE(DecodeEntry(payload, 111).Ok);  // ends at the marker
  // The match would run past the size: nothing of it is written.
  const TDecoded r = DecodeEntry(payload, 109);
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Out.size(), 10u);
  EXPECT_TRUE(DecodeEntry(payload, 10).Ok);  // stops before the match
}

TEST(LzmaDecoderTest, EndMarkerAndEmptyOutput) {
  // An empty entry: just the end marker, as compressors write it.
  TLzmaTestEncoder empty(3, 0, 2);
  empty.EndMarker();
  const TBytes emptyRaw = empty.Finish();
  // With size 0 the output is complete at once; with 1 and 1000 the marker cuts it short. All
  // three must succeed with nothing written.
  for (const int64_t declared : {0, 1, 1000}) {
    const TDecoded r = DecodeEntry(ZipForm(empty.Properties(1 << 23), emptyRaw), declared);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Out.empty());
  }
  // Size 0 reads nothing but the range coder's five start bytes.
  const TBytes five = {0, 0x12, 0x34, 0x56, 0x78};
  EXPECT_TRUE(DecodeEntry(ZipForm(PropsOf(3, 0, 2, 4096), five), 0).Ok);
  // Four start bytes are one too few, and that has to fail although no output is due.
  EXPECT_FALSE(DecodeEntry(ZipForm(PropsOf(3, 0, 2, 4096), TBytes(five.begin(), five.end() - 1)), 0).Ok);

  // A marker before the declared size ends the output there with success.
  const TBytes data = SampleData(3000, 6);
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
  const TDecoded r = DecodeEntry(ZipForm(PropsOf(opts), ReferenceEncode(data, opts, true)), 5000);
  EXPECT_TRUE(r.Ok);
  EXPECT_TRUE(r.Out == data);
}

// ---------------------------------------------------------------------------
// Malformed input

TEST(LzmaDecoderTest, TruncationAtEveryByteFails) {
  const TBytes data = SampleData(1500, 8);
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
  const TBytes payload = ZipForm(PropsOf(opts), ReferenceEncode(data, opts, true));
  // The uncut payload must pass, or the refusals below would prove nothing. The size is declared
  // one byte too large so that the decoder has to read up to the marker.
  ASSERT_TRUE(DecodeEntry(payload, static_cast<int64_t>(data.size()) + 1).Ok);
  for (size_t cut = 0; cut < payload.size(); ++cut) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << payload.size());
    const TBytes head(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(cut));
    // Cut by the entry's compressed size (the source has more), and by the source itself.
    for (const TDecoded& r : {DecodeEntry(payload, static_cast<int64_t>(data.size()) + 1,
                                          static_cast<int64_t>(cut)),
                              DecodeEntry(head, static_cast<int64_t>(data.size()) + 1,
                                          static_cast<int64_t>(payload.size()))}) {
      // Only the very last byte may be one the decoder never needs.
      if (cut + 1 < payload.size()) {
        // Both ways of cutting must give the same verdict, whether the entry's size or the end of
        // the source stops the input.
        EXPECT_FALSE(r.Ok);
      }
      if (r.Ok) {
        EXPECT_TRUE(r.Out == data);
      }
      EXPECT_LE(r.Out.size(), data.size());
    }
    // With the exact size the end marker is not read: a cut inside it does no harm.
    const TDecoded exact =
        DecodeEntry(payload, static_cast<int64_t>(data.size()), static_cast<int64_t>(cut));
    // Success depends on where the cut falls, so the result itself is left open; what must hold is
    // that success comes with the right bytes.
    if (exact.Ok) {
      EXPECT_TRUE(exact.Out == data);
    }
  }
}

TEST(LzmaDecoderTest, NeverReadsPastTheCompressedSize) {
  const TBytes data = SampleData(20000, 9);
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
  TBytes payload = ZipForm(PropsOf(opts), ReferenceEncode(data, opts, true));
  // Taken before the tail is added, so it remains the entry's own size while the source goes on
  // for 5000 bytes.
  const size_t size = payload.size();
  payload.insert(payload.end(), 5000, 0xA5);  // the next record of the pack
  // Sources that serve short reads, as a pipe would, change nothing.
  for (const int32_t chunk : {0, 1, 7, 333}) {
    SCOPED_TRACE(testing::Message() << "reads of at most " << chunk);
    TFakeStream source(payload);
    source.SetReadChunk(chunk);
    TMemoryDataStream dest;
    EXPECT_TRUE(DecodeLzmaEntry(source, dest, static_cast<int64_t>(size), static_cast<int64_t>(data.size())));
    // In a pack the next record starts right here, so reading ahead beyond the entry would take
    // bytes that belong to it.
    EXPECT_LE(source.Position(), static_cast<int64_t>(size));
    EXPECT_TRUE(TBytes(dest.Data(), dest.Data() + dest.Size()) == data);
  }
  // Below 9 bytes not even the header is read.
  TFakeStream small(payload);
  TMemoryDataStream dest;
  EXPECT_FALSE(DecodeLzmaEntry(small, dest, 8, 100));
  EXPECT_EQ(small.Position(), 0);
}

// The method dispatch bounds the stream by the entry: nothing past its
// compressed bytes is read, however the entry is cut. (The declared size
// ends the output; a match beyond it fails, see above.)
TEST(LzmaDecoderTest, DispatchKeepsToTheEntrysSizes) {
  const TBytes data = SampleData(60000, 31);
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
  const TBytes payload = ZipForm(PropsOf(opts), ReferenceEncode(data, opts, true));
  TBytes pack = payload;
  pack.insert(pack.end(), 4096, 0x5A);  // the next record of the pack
  const auto packedSize = static_cast<int64_t>(payload.size());
  const auto size = static_cast<int64_t>(data.size());
  // The declared size of one byte more makes the end marker necessary, so losing just two bytes
  // fails. A compressed size of 10 leaves one byte after the 9-byte header, fewer than the five
  // that the range coder starts with.
  const struct {
    int64_t compressed;
    int64_t declared;
    uint8_t result;
  } cases[] = {
      {packedSize, size, kDecodeOk},
      {packedSize, size + 1, kDecodeOk},
      {packedSize / 2, size, kDecodeFailed},
      {packedSize - 2, size + 1, kDecodeFailed},
      {10, size, kDecodeFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "compressed " << c.compressed << ", declared " << c.declared);
    TFakeStream source(pack);
    TMemoryDataStream dest;
    // Method 14 is LZMA in the zip format.
    EXPECT_EQ(DecodeByMethod(source, dest, 14, c.compressed, c.declared, 2), c.result);
    EXPECT_LE(source.Position(), c.compressed);
    const TBytes out(dest.Data(), dest.Data() + dest.Size());
    EXPECT_LE(static_cast<int64_t>(out.size()), std::min(size, c.declared));
    // Failed cases are held to this too: whatever reached the target must be the beginning of the
    // data.
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin()));
  }
}

TEST(LzmaDecoderTest, LargeDictionaryInTinyEntryDecodesWithSmallWindow) {
  const TBytes data = SampleData(700, 10);
  // The stream was encoded with a 64 KiB dictionary and just the header claims more. 0x7FFFFFFF is
  // the largest size accepted, one below the first refused.
  for (const uint32_t dict : {kGiB, 0x7FFFFFFFu}) {
    const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
    const TBytes raw = ReferenceEncode(data, opts, true);
    const TDecoded r = DecodeEntry(ZipForm(PropsOf(3, 0, 2, dict), raw), static_cast<int64_t>(data.size()));
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.Out == data);
    TLzmaDecoder decoder;
    ASSERT_TRUE(decoder.SetProperties(PropsOf(3, 0, 2, dict).data(), static_cast<int32_t>(data.size())));
    // The cap of 700 bytes is raised to the smallest window, 4096, so the claimed dictionary does
    // not decide how much memory is used.
    EXPECT_EQ(decoder.WindowSize(), 4096);
  }
}

TEST(LzmaDecoderTest, RefusedHeadersFail) {
  const TBytes data = SampleData(700, 11);
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
  const TBytes raw = ReferenceEncode(data, opts, true);
  // The raw stream is sound in each case, so the refusal has to come from the properties or the
  // declared size. The last size is 268435457, one byte over 256 MiB.
  struct {
    const char* name;
    TBytes props;
    int64_t declared;
  } const cases[] = {
      {"dictionary of 2 GiB", PropsOf(3, 0, 2, 0x80000000u), 700},
      {"dictionary of 4 GiB - 1", PropsOf(3, 0, 2, 0xFFFFFFFFu), 700},
      {"properties byte 225", {225, 0, 0, 1, 0}, 700},
      {"properties byte 255", {255, 0, 0, 1, 0}, 700},
      {"declared size beyond the entry limit", PropsOf(3, 0, 2, 1 << 16), (int64_t{256} << 20) + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodeEntry(ZipForm(c.props, raw), c.declared).Ok);
  }
  // A short header.
  EXPECT_FALSE(DecodeEntry(TBytes{9, 4, 5, 0, 0x5D, 0, 0, 1}, 10).Ok);
}

TEST(LzmaDecoderTest, WriteAndReadFailuresFail) {
  const TBytes data = SampleData(30000, 12);
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 4096);
  const TBytes payload = ZipForm(PropsOf(opts), ReferenceEncode(data, opts, true));
  // With a 4096-byte window the output leaves in window-sized writes.
  for (const int failing : {1, 3, 8}) {
    TFakeStream source(payload);
    TFakeStream dest;
    dest.FailWrite(failing);
    EXPECT_FALSE(DecodeLzmaEntry(source, dest, static_cast<int64_t>(payload.size()),
                                 static_cast<int64_t>(data.size())));
    // Failing write n leaves n - 1 full windows in the target, so write 3 leaves 8192 bytes. The
    // 30000 bytes take seven full writes and a last one of 1328, which is why 8 tests the final
    // partial write.
    EXPECT_EQ(dest.Data().size(), static_cast<size_t>(4096 * (failing - 1)));
  }
  TFakeStream source(payload);
  // Small reads make sure that the third one falls within the stream; with large reads the decoder
  // might be done before it.
  source.SetReadChunk(100);
  source.FailRead(3);
  TMemoryDataStream dest;
  EXPECT_FALSE(DecodeLzmaEntry(source, dest, static_cast<int64_t>(payload.size()),
                               static_cast<int64_t>(data.size())));
}

// ---------------------------------------------------------------------------
// Through the zip reader

std::u16string FixturePath(const std::string& name) {
  return Utf8ToUtf16(std::string(ORVANE_SOURCE_DIR) + "/tests/core/zip/fixtures/lzma/" + name);
}

TBytes ExtractEntry(TZipArchive& archive, const std::u16string& name) {
  TMemoryDataStream target;
  ExtractPackFile(archive, name, target);
  return TBytes(target.Data(), target.Data() + target.Size());
}

TEST(LzmaZipTest, ArchivesFromRealToolsExtractByteExact) {
  TZipArchive originals(FixturePath("originals.zip"));
  // Guards the comparison data itself: every archive below is checked against these entries.
  ASSERT_EQ(originals.EntryNames.Count(), 5);
  const char* const archives[] = {"7zz_mx1.zip",        "7zz_mx5.zip",
                                  "7zz_mx9.zip",        "7zz_d4k.zip",
                                  "7zz_lc4.zip",        "7zz_d64k_lc0_lp2_pb0.zip",
                                  "7zz_lc0_lp4_pb4.zip", "7zz_lc8_lp4_pb4.zip",
                                  "python.zip"};
  for (const char* name : archives) {
    SCOPED_TRACE(name);
    TZipArchive archive(FixturePath(name));
    // An archive that opened with no entries would pass the loop without a single comparison.
    ASSERT_GE(archive.EntryNames.Count(), 3);
    for (int32_t i = 0; i < archive.EntryNames.Count(); ++i) {
      const std::u16string entry = archive.EntryNames.Get(i);
      SCOPED_TRACE(Utf16ToUtf8(entry));
      // Both sides are looked up by name, so the order of entries may differ between archives, but
      // each name must exist in the originals.
      EXPECT_TRUE(ExtractEntry(archive, entry) == ExtractEntry(originals, entry));
    }
  }
}

// The two lists run in parallel: index i in both belongs to the i-th entry that was finished.
struct TWalkResult {
  std::vector<uint8_t> Results;
  std::vector<TBytes> Outputs;
};

TWalkResult WalkAll(const std::string& archive) {
  TMemoryDataStream stream;
  stream.Write(archive.data(), static_cast<int32_t>(archive.size()));
  stream.SetPosition(0);
  TWalkResult walk;
  // Owns the output streams during the walk. The vector may grow and move its pointers, but the
  // streams stay where they are, so the raw pointer handed out by the filter remains valid.
  std::vector<std::unique_ptr<TMemoryDataStream>> targets;
  // The callbacks capture nothing and get their state through the user pointer, so everything they
  // share is gathered here and must live until the walk returns.
  struct TContext {
    TWalkResult* walk;
    std::vector<std::unique_ptr<TMemoryDataStream>>* targets;
  } context{&walk, &targets};
  const auto filter = [](void* user, const TZipEntryInfo&, TBaseStream*& target) -> uint8_t {
    auto* c = static_cast<TContext*>(user);
    c->targets->push_back(std::make_unique<TMemoryDataStream>());
    target = c->targets->back().get();
    return kFilterExtract;
  };
  const auto done = [](void* user, const TZipEntryInfo&, TBaseStream* target, uint8_t result) -> uint8_t {
    auto* c = static_cast<TContext*>(user);
    // The cast is valid because the filter above gives every entry a TMemoryDataStream as its
    // target.
    auto* memory = static_cast<TMemoryDataStream*>(target);
    c->walk->Results.push_back(result);
    c->walk->Outputs.emplace_back(memory->Data(), memory->Data() + memory->Size());
    // Continuing after a failed entry is what lets one archive hold good and bad entries and still
    // yield a result for each.
    return kDoneContinue;
  };
  WalkZipStream(stream, &context, filter, done);
  return walk;
}

TEST(LzmaZipTest, MethodResultsThroughTheZipReader) {
  const TBytes data = SampleData(9000, 13);
  const std::string plain(data.begin(), data.end());
  const lzma_options_lzma opts = Options(6, 3, 0, 2, 1 << 16);
  const TBytes payload = ZipForm(PropsOf(opts), ReferenceEncode(data, opts, true));
  const std::string stored(payload.begin(), payload.end());

  TZipBuilder zip;
  // Adds an entry that is correct in every field and returns a reference, so a test can spoil one
  // field. The reference is used at once, before another entry is added.
  auto add = [&](const std::string& name, const std::string& bytes) -> TZipBuilderEntry& {
    TZipBuilderEntry e;
    e.Name = name;
    e.Data = bytes;
    e.Method = 14;
    // Bit 1 of the flags says, for method 14, that the stream has an end marker, which matches how
    // the payload was encoded.
    e.Flags = 2;
    e.Plain = plain;
    return zip.Add(e);
  };
  add("exact", stored);
  // Declared one byte longer: the end marker ends the output, the CRC decides.
  add("marker", stored).UncompressedSize = static_cast<uint32_t>(data.size() + 1);
  add("short", stored).UncompressedSize = static_cast<uint32_t>(data.size() - 1);
  add("cut", stored.substr(0, stored.size() / 2));
  add("bad crc", stored).Crc = 0x12345678;
  // The explicit length 5 is needed because the literal contains a zero byte. The fifth byte, 0xE1
  // or 225, replaces the properties byte with the first value out of range; the dictionary size
  // and the stream stay as they were.
  add("bad props", std::string("\x09\x04\x05\x00\xE1", 5) + stored.substr(5));
  const TWalkResult walk = WalkAll(zip.Finish());
  ASSERT_EQ(walk.Results.size(), 6u);
  EXPECT_EQ(walk.Results[0], kDecodeOk);
  EXPECT_TRUE(walk.Outputs[0] == data);
  EXPECT_EQ(walk.Results[1], kDecodeOk);
  EXPECT_TRUE(walk.Outputs[1] == data);
  EXPECT_EQ(walk.Results[2], kDecodeFailed);
  EXPECT_EQ(walk.Results[3], kDecodeFailed);
  // The bytes decode in full and just the checksum differs, which has its own result, apart from
  // the failures of damaged streams.
  EXPECT_EQ(walk.Results[4], kDecodeCrcMismatch);
  EXPECT_EQ(walk.Results[5], kDecodeFailed);
}

}  // namespace
