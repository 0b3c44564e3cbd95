/*
 * Tests file streams against real files, pipes and devices: how a mode byte selects creation,
 * truncation and access, and how reads, writes, seeks and size changes behave on the open handle.
 * A failed open does not throw; the stream reports Failed(), has handle -1 and turns down later
 * calls. Several tests keep the stream in an inner scope so that it is destroyed before the file
 * is examined by path. The last tests use bare handles and the flag function, without a directory.
 */
#include "core/streams/file_stream.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/streams/stream_utils.h"
#include "tests/support/temp_dir.h"

namespace {

// The sequence repeats only after 251 bytes, so a block taken from a slightly wrong offset does
// not compare equal.
std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 % 251);
  return bytes;
}

class FileStreamTest : public testing::Test {
 protected:
  TTempDir dir_;
};

TEST_F(FileStreamTest, MissingFileFailsWithoutThrowing) {
  TFileDataStream stream(dir_.File16("missing.bin"), kFileRead, 1);
  EXPECT_TRUE(stream.Failed());
  EXPECT_EQ(stream.Handle(), -1);
  uint8_t buffer[4] = {};
  int64_t value = 0;
  EXPECT_EQ(stream.Read(buffer, 4), 0);
  EXPECT_EQ(stream.Write(buffer, 4), 0);
  EXPECT_FALSE(stream.GetSize(value));
  EXPECT_FALSE(stream.GetPosition(value));
  // A failed query overwrites the argument with -1 rather than leaving the caller's 0.
  EXPECT_EQ(value, -1);
  EXPECT_FALSE(stream.SetPosition(0));
  EXPECT_FALSE(stream.SetSize(0));
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.ReadByte(), -1);
  EXPECT_FALSE(dir_.Exists("missing.bin"));
}

TEST_F(FileStreamTest, ModesChooseCreationTruncationAndAccess) {
  // Modes 0 to 7 and one beyond them, 255, which acts as mode 0. Modes 2 and 5, for instance, both
  // write without reading, but only 5 creates a missing file.
  const struct {
    uint8_t mode;
    bool createsMissing;
    bool truncates;
    bool reads;
    bool writes;
  } cases[] = {
      {0, true, true, true, true},    {1, false, false, true, false},  {2, false, false, false, true},
      {3, false, false, true, true},  {4, true, false, true, false},   {5, true, false, false, true},
      {6, true, false, true, true},   {7, true, true, true, true},     {255, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int{c.mode});
    const std::string missing = "missing" + std::to_string(c.mode);
    {
      TFileDataStream stream(dir_.File16(missing), c.mode, 1);
      EXPECT_EQ(stream.Failed(), !c.createsMissing);
    }
    EXPECT_EQ(dir_.Exists(missing), c.createsMissing);

    const std::string existing = "existing" + std::to_string(c.mode);
    ASSERT_TRUE(dir_.WriteFile(existing, "abcdef"));
    {
      TFileDataStream stream(dir_.File16(existing), c.mode, 1);
      ASSERT_FALSE(stream.Failed());
      EXPECT_EQ(StreamSize(stream), c.truncates ? 0 : 6);
      uint8_t buffer[2] = {};
      // A truncating mode may allow reading, but the file is empty by then, so the count is 0 just
      // as it is where reading is denied.
      EXPECT_EQ(stream.Read(buffer, 2), c.reads && !c.truncates ? 2 : 0);
      ASSERT_TRUE(stream.SetPosition(0));
      EXPECT_EQ(stream.Write("XY", 2), c.writes ? 2 : 0);
    }
    const auto after = dir_.ReadFile(existing);
    const std::string text(after.begin(), after.end());
    // Two bytes are written over the start of a six-byte file: a truncated one ends as "XY", a
    // kept one as "XYcdef", and one opened without write access is unchanged.
    const std::string expected = c.truncates ? "XY" : c.writes ? "XYcdef" : "abcdef";
    EXPECT_EQ(text, expected);
  }
}

TEST_F(FileStreamTest, NewFilesGetReadWriteBitsLessTheUmask) {
  // A new file asks for 0666 and the umask takes bits away: 0666 less 0277 leaves 0400. That open
  // still succeeds for writing, because the new permission bits do not restrict the call that
  // creates the file.
  const struct {
    mode_t umask;
    mode_t expected;
  } cases[] = {{022, 0644}, {077, 0600}, {0, 0666}, {0277, 0400}};
  for (const auto& c : cases) {
    // The umask belongs to the whole process, so it is put back before the first assertion;
    // ASSERT_FALSE returns from the test on failure and would otherwise leave it changed for later
    // tests.
    const mode_t saved = ::umask(c.umask);
    const std::string name = "perm" + std::to_string(c.umask);
    bool failed = true;
    {
      TFileDataStream stream(dir_.File16(name), kFileCreateReadWrite, 1);
      failed = stream.Failed();
    }
    ::umask(saved);
    ASSERT_FALSE(failed);
    struct stat info {};
    ASSERT_EQ(::stat(dir_.File(name).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.expected) << std::oct << c.umask;
  }
}

TEST_F(FileStreamTest, ReadsWritesAndKeepsPositionOnSizeQuery) {
  const auto bytes = Pattern(5000);
  TFileDataStream stream(dir_.File16("data.bin"), kFileCreateReadWrite, 1);
  ASSERT_FALSE(stream.Failed());
  ASSERT_EQ(stream.Write(bytes.data(), 5000), 5000);
  ASSERT_TRUE(stream.SetPosition(1234));
  int64_t size = 0;
  // Finding the size must not disturb the position, whatever way it is obtained.
  ASSERT_TRUE(stream.GetSize(size));
  EXPECT_EQ(size, 5000);
  EXPECT_EQ(StreamPosition(stream), 1234);
  EXPECT_FALSE(stream.Eof());

  std::vector<uint8_t> back(100);
  EXPECT_EQ(stream.Read(back.data(), 100), 100);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 1234, bytes.begin() + 1334), back);
  EXPECT_EQ(stream.ReadByte(), bytes[1334]);

  // From 4990 only 10 of the 100 bytes requested remain. A short count is no error; the following
  // read returns 0 at the end.
  ASSERT_TRUE(stream.Seek(-10, kSeekFromEnd));
  EXPECT_EQ(stream.Read(back.data(), 100), 10);
  EXPECT_EQ(stream.Read(back.data(), 100), 0);
  EXPECT_TRUE(stream.Eof());
  EXPECT_TRUE(stream.Seek(-5, kSeekFromCurrent));
  EXPECT_EQ(StreamPosition(stream), 4995);
}

TEST_F(FileStreamTest, SeekRefusesUnknownOriginsAndNegativeTargets) {
  ASSERT_TRUE(dir_.WriteFile("data.bin", "0123456789"));
  TFileDataStream stream(dir_.File16("data.bin"), kFileRead, 1);
  ASSERT_TRUE(stream.SetPosition(4));
  // Linux lseek() gives 3 and 4 meanings of their own (SEEK_DATA and SEEK_HOLE), so an origin
  // handed on unchecked could move the position instead of failing.
  for (const uint8_t origin : {3, 4, 5, 255}) {
    EXPECT_FALSE(stream.Seek(0, origin)) << int{origin};
    EXPECT_EQ(StreamPosition(stream), 4);
  }
  // 4 - 5 gives -1; a refused seek leaves the position at 4.
  EXPECT_FALSE(stream.Seek(-5, kSeekFromCurrent));
  EXPECT_FALSE(stream.SetPosition(-1));
  EXPECT_EQ(StreamPosition(stream), 4);
}

TEST_F(FileStreamTest, SetSizeCutsOrExtendsAndLeavesPositionThere) {
  ASSERT_TRUE(dir_.WriteFile("data.bin", "0123456789"));
  {
    TFileDataStream stream(dir_.File16("data.bin"), kFileReadWrite, 1);
    ASSERT_TRUE(stream.SetSize(4));
    EXPECT_EQ(StreamPosition(stream), 4);
    EXPECT_EQ(StreamSize(stream), 4);
    ASSERT_TRUE(stream.SetSize(8));
    EXPECT_EQ(StreamPosition(stream), 8);
    EXPECT_EQ(StreamSize(stream), 8);

    // A size the seek cannot reach truncates nothing.
    ASSERT_TRUE(stream.SetPosition(2));
    EXPECT_FALSE(stream.SetSize(-5));
    EXPECT_EQ(StreamSize(stream), 8);
    EXPECT_EQ(StreamPosition(stream), 2);
  }
  const auto after = dir_.ReadFile("data.bin");
  // Cutting to 4 discarded "4567"; extending to 8 brings zeros, not the old digits.
  EXPECT_EQ(after, (std::vector<uint8_t>{'0', '1', '2', '3', 0, 0, 0, 0}));
}

TEST_F(FileStreamTest, CountsBelowOneMoveNothing) {
  ASSERT_TRUE(dir_.WriteFile("data.bin", "0123456789"));
  TFileDataStream stream(dir_.File16("data.bin"), kFileReadWrite, 1);
  uint8_t buffer[4] = {};
  EXPECT_EQ(stream.Read(buffer, 0), 0);
  EXPECT_EQ(stream.Read(buffer, -1), 0);
  EXPECT_EQ(stream.Write(buffer, 0), 0);
  // A negative count must not reach the system call, where it would turn into a huge unsigned
  // size.
  EXPECT_EQ(stream.Write(buffer, -100), 0);
  EXPECT_EQ(StreamPosition(stream), 0);
  EXPECT_EQ(StreamSize(stream), 10);
}

TEST_F(FileStreamTest, FileNamesGoThroughTheSystemEncoding) {
  // U+00E9 and U+1F600 become their UTF-8 bytes under C.UTF-8.
  const std::u16string name = dir_.File16("") + u"caf\u00E9-\xD83D\xDE00.txt";
  {
    // The two surrogates in the name form one character, so they must be joined into one four-byte
    // sequence, not converted one by one.
    TFileDataStream stream(name, kFileCreateReadWrite, 1);
    ASSERT_FALSE(stream.Failed());
    EXPECT_EQ(stream.Write("hi", 2), 2);
  }
  EXPECT_TRUE(dir_.Exists("caf\xC3\xA9-\xF0\x9F\x98\x80.txt"));

  // A NUL would cut the name short; such a name is not opened at all.
  ASSERT_TRUE(dir_.WriteFile("cut", "x"));
  std::u16string withNul = dir_.File16("cut");
  withNul += u'\0';
  withNul += u"tail";
  // "cut" exists, so a name shortened at the NUL would open and the failure expected below would
  // not occur.
  TFileDataStream nul(withNul, kFileRead, 1);
  EXPECT_TRUE(nul.Failed());

  TFileDataStream empty(u"", kFileRead, 1);
  EXPECT_TRUE(empty.Failed());

  // Nor is a name the system cannot spell: nothing is created under a
  // mangled one.
  const std::u16string lone = dir_.File16("lone-") + u"\xD800";
  TFileDataStream unspellable(lone, kFileCreateReadWrite, 1);
  EXPECT_TRUE(unspellable.Failed());
  // These three bytes are what the bit layout of UTF-8 gives for a lone surrogate, which valid
  // UTF-8 excludes.
  EXPECT_FALSE(dir_.Exists("lone-\xED\xA0\x80"));
}

TEST_F(FileStreamTest, DirectoriesAreNotOpenedAsFiles) {
  // A directory can be opened read-only with open(), so for that kind of access the refusal has to
  // come from a further check.
  for (const uint8_t mode : {kFileRead, kFileReadCreate, kFileReadWrite, kFileCreateReadWrite}) {
    TFileDataStream stream(dir_.File16(""), mode, 1);
    EXPECT_TRUE(stream.Failed()) << int{mode};
    EXPECT_EQ(stream.Handle(), -1);
  }
}

// Opening a FIFO waits for its other end, and a device may read forever:
// asked for a regular file, neither is opened, and the open never waits.
TEST_F(FileStreamTest, RegularOnlyRefusesFifosAndDevicesWithoutWaiting) {
  ASSERT_EQ(::mkfifo(dir_.File("fifo").c_str(), 0644), 0);
  ASSERT_TRUE(dir_.WriteFile("plain", "abc"));
  ASSERT_EQ(::symlink(dir_.File("plain").c_str(), dir_.File("link").c_str()), 0);
  ASSERT_EQ(::symlink(dir_.File("fifo").c_str(), dir_.File("fifo-link").c_str()), 0);
  // A hang ends the test program rather than stalling the whole run.
  ::alarm(30);
  // Nothing opens the other end of the fifo, so a blocking open for reading or writing alone would
  // hang here.
  for (const uint8_t mode : {kFileRead, kFileReadWrite, kFileWrite, kFileCreateReadWrite}) {
    // The link shows that the kind is judged by what the name leads to. The last name is the
    // directory itself.
    for (const std::u16string& name : {dir_.File16("fifo"), dir_.File16("fifo-link"),
                                       std::u16string(u"/dev/zero"), dir_.File16("")}) {
      TFileDataStream stream(name, mode, 1, TFileKind::kRegular);
      EXPECT_TRUE(stream.Failed()) << int{mode};
      EXPECT_EQ(stream.Handle(), -1);
    }
  }
  ::alarm(0);
  // A regular file, or a link to one, opens as usual: reads may wait again.
  for (const char* name : {"plain", "link"}) {
    TFileDataStream stream(dir_.File16(name), kFileRead, 1, TFileKind::kRegular);
    ASSERT_FALSE(stream.Failed()) << name;
    // The open must not wait, but the caller gets a handle in blocking mode; a leftover O_NONBLOCK
    // would show in these status flags.
    EXPECT_EQ(::fcntl(stream.Handle(), F_GETFL) & O_NONBLOCK, 0);
    char buffer[4] = {};
    // Three bytes fill all but the last of the four zeros, which ends the string for the
    // comparison.
    EXPECT_EQ(stream.Read(buffer, 4), 3);
    EXPECT_EQ(std::string(buffer), "abc");
  }
  // Without the kind, /dev/zero is a file like any other.
  TFileDataStream zero(u"/dev/zero", kFileRead, 1);
  EXPECT_FALSE(zero.Failed());
}

// A handler is needed even though it does nothing: the default action of SIGUSR1 ends the process,
// and an ignored signal would not interrupt the read.
extern "C" void IgnoreSignal(int) {}

TEST(HandleStreamTest, InterruptedReadIsRetried) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  THandleDataStream reader(fds[0]);
  THandleDataStream writer(fds[1]);

  // Without SA_RESTART the blocked read returns EINTR on every signal.
  struct sigaction action {};
  struct sigaction saved {};
  action.sa_handler = IgnoreSignal;
  sigemptyset(&action.sa_mask);
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);

  const pthread_t readerThread = ::pthread_self();
  // The handler is in place before this thread starts. The thread sends five signals, 20 ms apart,
  // to the one that is reading and only then writes, so the read faces an empty pipe for about 100
  // ms.
  std::thread interrupter([&] {
    for (int i = 0; i < 5; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ::pthread_kill(readerThread, SIGUSR1);
    }
    writer.Write("ok", 2);
  });
  char buffer[2] = {};
  const int32_t n = reader.Read(buffer, 2);
  // Joining first ensures that no SIGUSR1 is still to be sent when the old action returns.
  interrupter.join();
  ::sigaction(SIGUSR1, &saved, nullptr);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(std::string(buffer, 2), "ok");
}

TEST(HandleStreamTest, OpenFlagsFollowTheMode) {
  EXPECT_EQ(FileOpenFlags(1) & O_ACCMODE, O_RDONLY);
  EXPECT_EQ(FileOpenFlags(2) & O_ACCMODE, O_WRONLY);
  EXPECT_EQ(FileOpenFlags(0) & (O_CREAT | O_TRUNC), O_CREAT | O_TRUNC);
  // An unknown mode falls back to the flags of mode 0, which create and truncate.
  EXPECT_EQ(FileOpenFlags(9), FileOpenFlags(0));
}

}  // namespace
