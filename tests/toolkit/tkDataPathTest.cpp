/*
 * Checks how the toolkit maps a path into its data root, splits it into folder and file name, and
 * tests whether a file exists. Mapping and splitting run from tables of cases, while the existence
 * checks use a real temporary file. The data root is the relative path "../../../data/", so what
 * it reaches on disk depends on the process's working folder, which the disk tests therefore set
 * first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tkDataPath.h"
#include "tkFile.h"

namespace {
// Empty when getcwd fails.
std::string workingFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

struct DataPathCase {
    const char* path;
    bool absolute;
    const char* expected;  // with "<cwd>" standing for the working folder
};

// A leading slash or a drive letter keeps a path out of the data root, and a path that already
// starts with the whole root is not prefixed twice. "../../../dat" is one letter short of the
// root, so it still gets the prefix.
const DataPathCase kDataPathCases[] = {
    {"", false, "../../../data/"},
    {"kelbCube.dae", false, "../../../data/kelbCube.dae"},
    {"textures/skin.png", false, "../../../data/textures/skin.png"},
    {"./a.png", false, "../../../data/./a.png"},
    {"/abs/model.dae", false, "/abs/model.dae"},
    {"C:\\models\\a.dae", false, "C:\\models\\a.dae"},
    {"c:", false, "c:"},
    {"x", false, "../../../data/x"},
    {"../../../data/a.png", false, "../../../data/a.png"},
    {"../../../dat", false, "../../../data/../../../dat"},
    {"data/a.png", false, "../../../data/data/a.png"},
    {"", true, "<cwd>/../../../data/"},
    {"a.png", true, "<cwd>/../../../data/a.png"},
    {"/abs/a.png", true, "/abs/a.png"},
    {"../../../data/a.png", true, "<cwd>/../../../data/a.png"},
    {"C:/a.png", true, "<cwd>/C:/a.png"},
};

// Only a marker at the very start is replaced. The folder is read at the time of the call, so it
// matches the one the tested function sees.
std::string expand(const std::string& expected) {
    const std::string marker = "<cwd>";
    return expected.compare(0, marker.size(), marker) == 0 ? workingFolder() + expected.substr(marker.size())
                                                           : expected;
}
}  // namespace

TEST(DataPath, RulesForEveryKindOfPath) {
    for (const DataPathCase& c : kDataPathCases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.path << "\" absolute " << c.absolute);
        EXPECT_EQ(tkToDataPath(c.path, c.absolute), expand(c.expected));
    }
}

TEST(DataPath, WorkingFolderBecomesTheExecutablesFolder) {
    // Starts from a folder that is not the expected one, so the setter has to move the process for
    // the check to pass.
    ASSERT_EQ(chdir("/"), 0);
    tkSetWorkingDirectoryToExecutableFolder();
    // The strings are compared exactly, so TK_BIN_DIR must be spelled as getcwd reports it, with
    // no trailing slash.
    EXPECT_EQ(workingFolder(), std::string(TK_BIN_DIR));
    // From there the data root reaches the build's data folder.
    struct stat info;
    EXPECT_EQ(stat(tkToDataPath("").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

struct SplitCase {
    const char* path;
    bool relativeToData;
    const char* directory;
    const char* fileName;
};

// The cut falls after the last slash, which stays with the directory, so a path ending in a slash
// has an empty file name. With relativeToData the path is mapped first and then cut:
// "tex/skin.png" gives "../../../data/tex/".
const SplitCase kSplitCases[] = {
    {"model.dae", false, "", "model.dae"},
    {"tex/skin.png", false, "tex/", "skin.png"},
    {"/abs/dir/skin.png", false, "/abs/dir/", "skin.png"},
    {"/abs/dir/", false, "/abs/dir/", ""},
    {"", false, "", ""},
    {"model.dae", true, "../../../data/", "model.dae"},
    {"tex/skin.png", true, "../../../data/tex/", "skin.png"},
    {"/abs/skin.png", true, "/abs/", "skin.png"},
    {"../../../data/m/a.dae", true, "../../../data/m/", "a.dae"},
};

TEST(FilePath, EnclosingDirectoryAndFileName) {
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.path << "\" relativeToData " << c.relativeToData);
        EXPECT_EQ(tkFilePath::getEnclosingDirectory(c.path, c.relativeToData), c.directory);
        EXPECT_EQ(tkFilePath::getFileName(c.path, c.relativeToData), c.fileName);
    }
}

TEST(FilePath, DirectoryDefaultsToDataRelative) {
    EXPECT_EQ(tkFilePath::getEnclosingDirectory("kelbCube.dae"), "../../../data/");
}

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/tkFileTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // The temporary stream closes at the end of the statement, so the file is on disk before
        // the test body runs.
        std::ofstream(folder + "/present.txt") << "x";
    }
    void TearDown() override {
        // The file goes first because rmdir removes only empty folders.
        std::remove((folder + "/present.txt").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
};

TEST_F(FileExistsTest, AbsolutePathsAreCheckedAsGiven) {
    EXPECT_TRUE(tkFile::doesFileExist(folder + "/present.txt"));
    EXPECT_TRUE(tkFile::doesFileExist(folder + "/present.txt", false));
    EXPECT_FALSE(tkFile::doesFileExist(folder + "/absent.txt"));
}

TEST_F(FileExistsTest, RelativePathsResolveInTheDataFolderOnlyWhenAsked) {
    ASSERT_EQ(chdir(TK_BIN_DIR), 0);
    // The data folder itself exists seen through the root, not from the bin folder.
    EXPECT_TRUE(tkFile::doesFileExist("", true));
    const std::string relative = "../../../data";
    EXPECT_TRUE(tkFile::doesFileExist(relative, false));
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_TRUE(tkFile::doesFileExist("present.txt", false));
    // The same name now maps to "../../../data/present.txt", which leads out of the temporary
    // folder.
    EXPECT_FALSE(tkFile::doesFileExist("present.txt", true));
}
