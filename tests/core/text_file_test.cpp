/*
 * Covers the text line reader, the atomic file writer, copying into a new file, and the file
 * operations' file identity and error texts. ReadAll writes the given bytes into a temporary
 * folder, opens them in binary mode and drains a TextLineReader. It records each line and whether
 * that line ended at a CR, then asks for failure and trailing data only after the last line. The
 * writer and copy tests compare whole files byte for byte and then list the folder, so stray files
 * would show.
 */
#include "store/text_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/core/list_files.h"

namespace torvane {
namespace {

// lines and endedAtCr run in parallel, one entry each per line read.
struct Read {
    std::vector<std::string> lines;
    std::vector<bool> endedAtCr;
    bool trailingData = false;
};

Read ReadAll(const std::string& content) {
    listtest::Folder folder;
    const std::string path = folder.File("t.txt");
    listtest::WriteBytes(path, content);
    // Binary mode, so the C library does not translate CR LF on Windows before the reader sees it.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    TextLineReader reader(file);
    Read read;
    std::string line;
    while (reader.ReadLine(line)) {
        read.lines.push_back(line);
        read.endedAtCr.push_back(reader.LineEndedAtCr());
    }
    // Checked after the loop, so a false from ReadLine must have meant the end and not an error.
    EXPECT_FALSE(reader.Failed());
    read.trailingData = reader.TrailingData();
    std::fclose(file);
    return read;
}

std::vector<std::string> Lines(const std::string& content) {
    return ReadAll(content).lines;
}

using V = std::vector<std::string>;

TEST(TextLineReaderTest, LineEnds) {
    EXPECT_EQ(Lines(""), V{});
    EXPECT_EQ(Lines("a"), V{"a"});
    EXPECT_EQ(Lines("a\r\n"), V{"a"});
    EXPECT_EQ(Lines("a\r"), V{"a"});
    EXPECT_EQ(Lines("\r\n\r\n"), (V{"", ""}));
    EXPECT_EQ(Lines("a\r\rb"), (V{"a", "", "b"}));
    // A lone LF is data, not a line end: "\nb\nc" stays one line.
    EXPECT_EQ(Lines("a\r\n\nb\nc\r\n"), (V{"a", "\nb\nc"}));  // only one LF is skipped after a CR
}

TEST(TextLineReaderTest, Character26EndsTheFile) {
    const std::string eof(1, '\x1a');
    // Character 26 stops reading even mid-line, keeping what came before it, as with "ab".
    EXPECT_EQ(Lines(eof + "a\r\n"), V{});
    EXPECT_EQ(Lines("a\r\n" + eof + "b"), V{"a"});
    EXPECT_EQ(Lines("ab" + eof + "cd\r\ne"), V{"ab"});
    EXPECT_EQ(Lines("a\r\x1a"), V{"a"});
}

TEST(TextLineReaderTest, DataAfterTheCharacter26IsReported) {
    // CR, LF and further 26s after the mark do not count as data.
    for (const char* complete : {"", "a", "a\r\n", "a\r\n\x1a", "\x1a", "a\x1a\r\n", "a\r\n\x1a\r\n\x1a\x1a\n"}) {
        EXPECT_FALSE(ReadAll(complete).trailingData) << complete;
    }
    // Any other byte after the mark is reported, even a space or a tab.
    for (const char* cut : {"a\r\n\x1a?", "ab\x1a?\r\n", "\x1a ", "a\r\n\x1a\r\n\x1a?", "\x1a\t"}) {
        EXPECT_TRUE(ReadAll(cut).trailingData) << cut;
    }
    // Found however far past the mark, in a later read chunk.
    EXPECT_TRUE(ReadAll("a\x1a" + std::string(200 * 1024, '\n') + "x").trailingData);
    EXPECT_FALSE(ReadAll("a\x1a" + std::string(200 * 1024, '\n')).trailingData);
}

TEST(TextLineReaderTest, TellsWhetherALineEndedAtCr) {
    const Read read = ReadAll("a\r\nb\rc\nd\re");
    EXPECT_EQ(read.lines, (V{"a", "b", "c\nd", "e"}));
    // The last line, with no end at all, reports false.
    EXPECT_EQ(read.endedAtCr, (std::vector<bool>{true, true, true, false}));
    // "a\n" ended at the character 26, and the LF inside it is no CR.
    EXPECT_EQ(ReadAll("a\n\x1a").endedAtCr, std::vector<bool>{false});
}

TEST(TextLineReaderTest, LinesAcrossReadChunks) {
    const std::string longLine(150 * 1024, 'x');
    // The CR closes one chunk and its LF opens the next.
    const std::string first(64 * 1024 - 1, 'y');
    // 64 KiB less one, plus the CR, fills the first chunk exactly; the LF arrives in the next
    // chunk and must still be skipped, or a line "\nz" would appear.
    EXPECT_EQ(Lines(first + "\r\nz"), (V{first, "z"}));
    EXPECT_EQ(Lines(longLine + "\r\n" + longLine), (V{longLine, longLine}));
}

TEST(AtomicFileWriterTest, WritesEveryPieceInOrderPastItsBuffer) {
    listtest::Folder folder;
    const std::string target = folder.File("out.txt");
    listtest::NativeFileOps fileOps;
    AtomicFileWriter writer(fileOps);
    std::string error;
    ASSERT_TRUE(writer.Open(target, error)) << error;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const std::string piece = std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x') + "\r\n";
        expected += piece;
        ASSERT_TRUE(writer.Write(piece, error)) << error;
    }
    // A single piece larger than the buffer must go through as well as the many small ones.
    ASSERT_TRUE(writer.Write(std::string(300 * 1024, 'y'), error));  // one piece larger than the buffer
    expected += std::string(300 * 1024, 'y');
    ASSERT_TRUE(writer.Write("end\r\n", error));
    expected += "end\r\n";
    ASSERT_TRUE(writer.Commit(error)) << error;
    EXPECT_EQ(listtest::ReadBytes(target), expected);
    // After Commit the folder holds only the target.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.txt"});
}

TEST(CopyToNewFileTest, CopiesIntoANewNameOnly) {
    listtest::Folder folder;
    listtest::NativeFileOps fileOps;
    const std::string source = folder.File("a.tvd");
    // Character 0, character 26 and CR LF must all survive the copy.
    const std::string bytes = std::string("x\0\x1a\r\n", 5) + std::string(100 * 1024, 'y');
    listtest::WriteBytes(source, bytes);
    std::string error;
    EXPECT_EQ(CopyToNewFile(source, folder.File("copy"), fileOps, error), CopyResult::Copied) << error;
    EXPECT_EQ(listtest::ReadBytes(folder.File("copy")), bytes);

    listtest::WriteBytes(folder.File("taken"), "mine");
    // An existing target is neither replaced nor changed.
    EXPECT_EQ(CopyToNewFile(source, folder.File("taken"), fileOps, error), CopyResult::TargetExists);
    EXPECT_EQ(listtest::ReadBytes(folder.File("taken")), "mine");

    listtest::MarkedErrorsFileOps marked;
    EXPECT_EQ(CopyToNewFile(folder.File("none"), folder.File("new"), marked, error), CopyResult::Failed);
    // MarkedErrorsFileOps renders an error as "[error N]" with its errno, so a missing source
    // shows as ENOENT.
    EXPECT_EQ(error, "[error " + std::to_string(ENOENT) + "]");
    // The failed copy created no "new" file.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.tvd", "copy", "taken"}));
}

// Two names of one file are one file: where the file system ignores case, another spelling too.
TEST(FileOpsTest, SameFileKnowsAFileByAnyOfItsNames) {
    listtest::Folder folder;
    listtest::NativeFileOps fileOps;
    listtest::WriteBytes(folder.File("a.tvd"), "a");
    listtest::WriteBytes(folder.File("b.tvd"), "b");
    struct Case {
        const char* other;
        bool same;
    } cases[] = {
        {"a.tvd", true}, {"./a.tvd", true}, {"b.tvd", false}, {"none.tvd", false},
#ifdef _WIN32
        {"A.TVD", true},
#endif
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileOps.SameFile(folder.File("a.tvd"), folder.File(c.other)), c.same) << c.other;
    }
#ifdef _WIN32
    // Gone from the disk, a file is still known by its full name, whatever its case.
    EXPECT_TRUE(fileOps.SameFile(folder.File("gone.tvd"), folder.File(".\\GONE.tvd")));
#endif
}

#ifdef _WIN32
// The C library's texts are English; the system's, in the user's language, are shown instead
// whenever the failure has a system code.
TEST(WinFileOpsTest, ErrorTextIsTheSystemsTextOfTheFailure) {
    win::WinFileOps fileOps;
    listtest::Folder folder;
    // Clearing first means the code read after the failing call can only come from that call.
    fileOps.ClearError();
    ASSERT_EQ(fileOps.OpenRead(folder.File("missing\\x.txt")), nullptr);
    const int cause = errno;
    const unsigned long code = _doserrno;
    ASSERT_NE(code, 0u);
    EXPECT_EQ(fileOps.ErrorText(cause), win::SystemErrorText(code));
    EXPECT_NE(fileOps.ErrorText(cause), std::strerror(cause));
    // An error that no failing call left behind keeps the C library's text.
    fileOps.ClearError();
    // EEXIST was left by no call after the clear, so the C library's text is kept.
    EXPECT_EQ(fileOps.ErrorText(EEXIST), std::strerror(EEXIST));
}
#endif

}  // namespace
}  // namespace torvane
