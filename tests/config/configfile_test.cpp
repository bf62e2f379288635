// The configuration file: the reader's line rules and ranges, the writer's
// exact bytes, read after write, and writes that fail.
#include "config_test_support.h"

#include <optional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

using ConfigReader = ConfigTest;
using ConfigWriter = ConfigTest;

// ---- reader: numbers and ranges ---------------------------------------------

TEST_F(ConfigReader, NumbersAreKeptWithinTheirRanges)
{
    // Each row is a one-line file, the field that line sets and the value expected after the read.
    // Out-of-range numbers go to the nearest limit rather than being dropped: X-Desktops=12 gives
    // 9 and SleepTime=5 gives 10. Text without leading digits counts as 0 and is then limited too,
    // so X-Desktops=abc ends at 1, while 4abc keeps its leading 4.
    const std::vector<NumberCase> cases = {
        {"X-Desktops=12", &SETTINGS::X_Desktops, 9},
        {"X-Desktops=10", &SETTINGS::X_Desktops, 9},
        {"X-Desktops=9", &SETTINGS::X_Desktops, 9},
        {"X-Desktops=1", &SETTINGS::X_Desktops, 1},
        {"X-Desktops=0", &SETTINGS::X_Desktops, 1},
        {"X-Desktops=-3", &SETTINGS::X_Desktops, 1},
        {"X-Desktops=abc", &SETTINGS::X_Desktops, 1},
        {"X-Desktops=4abc", &SETTINGS::X_Desktops, 4},
        {"Y-Desktops=10", &SETTINGS::Y_Desktops, 9},
        {"Y-Desktops=9", &SETTINGS::Y_Desktops, 9},
        {"Y-Desktops=1", &SETTINGS::Y_Desktops, 1},
        {"Y-Desktops=0", &SETTINGS::Y_Desktops, 1},
        {"EdgePush=0", &SETTINGS::EdgePush, 1},
        {"EdgePush=1", &SETTINGS::EdgePush, 1},
        {"EdgePush=9", &SETTINGS::EdgePush, 9},
        {"EdgePush=10", &SETTINGS::EdgePush, 9},
        {"EdgePush=30", &SETTINGS::EdgePush, 9},
        {"SleepTime=5", &SETTINGS::SleepTime, 10},
        {"SleepTime=9", &SETTINGS::SleepTime, 10},
        {"SleepTime=10", &SETTINGS::SleepTime, 10},
        {"SleepTime=500", &SETTINGS::SleepTime, 500},
        {"SleepTime=501", &SETTINGS::SleepTime, 500},
        {"SleepTime=900", &SETTINGS::SleepTime, 500},
        {"Priority=-1", &SETTINGS::Priority, 0},
        {"Priority=0", &SETTINGS::Priority, 0},
        {"Priority=31", &SETTINGS::Priority, 31},
        {"Priority=32", &SETTINGS::Priority, 31},
        {"Priority=40", &SETTINGS::Priority, 31},
        {"X-EdgeScroll=100", &SETTINGS::X_EdgeScroll, 100},
        {"X-EdgeScroll=101", &SETTINGS::X_EdgeScroll, 100},
        {"X-EdgeScroll=150", &SETTINGS::X_EdgeScroll, 100},
        {"X-EdgeScroll=-20", &SETTINGS::X_EdgeScroll, -20},
        {"Y-EdgeScroll=101", &SETTINGS::Y_EdgeScroll, 100},
        {"Y-EdgeScroll=-5", &SETTINGS::Y_EdgeScroll, -5},
        // numbers without a range, and the number syntax
        {"FlashDelay=800", &SETTINGS::FlashDelay, 800},
        {"FlashDelay=-800", &SETTINGS::FlashDelay, -800},
        {"FlashDelay=+800", &SETTINGS::FlashDelay, 800},
        {"FlashDelay= \t 800", &SETTINGS::FlashDelay, 800},
        {"FlashDelay=800 ms", &SETTINGS::FlashDelay, 800},
        {"FlashDelay=", &SETTINGS::FlashDelay, 0},
        {"FlashDelay=- 8", &SETTINGS::FlashDelay, 0},
        {"FlashDelay=0x10", &SETTINGS::FlashDelay, 0},
        {"FlashDelay=99999999999", &SETTINGS::FlashDelay, INT32_MAX},
        {"FlashDelay=-99999999999", &SETTINGS::FlashDelay, INT32_MIN},
        {"Pager_X=-12", &SETTINGS::Pager_X, -12},
        {"Flash=7", &SETTINGS::Flash, 7},
        {"Float=1", &SETTINGS::Float, 1},
        {"Hotkey-GrabFocus=0", &SETTINGS::Hotkey_GrabFocus, 0},
        {"WrapAround=1", &SETTINGS::WrapAround, 1},
    };
    for (const auto &c : cases) {
        // readConfigText removes its temporary directory before it returns, but the result stays
        // in the global Settings, which is what the next check looks at.
        ASSERT_EQ(readConfigText(std::string(c.text) + "\r\n"), CONFIG_READ);
        EXPECT_EQ(Settings.*c.member, c.expected) << c.text;
    }
}

// A file text and the start desk expected after it. Both coordinates are checked for each row, so
// a line for one axis must leave the other at its default.
struct StartCase {
    const char *text;
    LONG xStart, yStart;
};

TEST_F(ConfigReader, StartDeskIsKeptWithinTheGridWhateverTheOrder)
{
    // The first two rows hold the same lines in opposite order and both expect 3, so the start
    // desk can only be limited once the whole file is known. The grid is limited first: with
    // X-Desktops=12 the grid becomes 9 wide, and X-Start=9 still fits. Y-Start=4 expects X back at
    // 1 although the row before left it at 9, so each read must begin from the defaults.
    const std::vector<StartCase> cases = {
        {"X-Start=5\nX-Desktops=3\n", 3, 3},
        {"X-Desktops=3\nX-Start=5\n", 3, 3},
        {"X-Start=3\nX-Desktops=3\n", 3, 3},
        {"X-Start=4\nX-Desktops=3\n", 3, 3},
        {"X-Start=1\n", 1, 3},
        {"X-Start=0\n", 1, 3},
        {"X-Start=-4\n", 1, 3},
        {"X-Start=9\nX-Desktops=12\n", 9, 3},
        {"Y-Start=4\n", 1, 3},
        {"Y-Start=2\nY-Desktops=2\n", 1, 2},
        {"Y-Start=0\nY-Desktops=5\n", 1, 1},
        {"Y-Start=5\nY-Desktops=5\n", 1, 5},
        {"Y-Start=6\nY-Desktops=5\n", 1, 5},
        {"", 1, 3},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readConfigText(c.text), CONFIG_READ);
        EXPECT_EQ(Settings.X_Start, c.xStart) << c.text;
        EXPECT_EQ(Settings.Y_Start, c.yStart) << c.text;
    }
}

// A screen size in pixels, a file text and the pan steps expected from the two together.
struct PanCase {
    LONG cx, cy;
    const char *text;
    LONG stepX, stepY;
};

TEST_F(ConfigReader, EdgeScrollSetsThePanSteps)
{
    // A step is the screen size times the percentage, divided by 100 and cut toward zero: 640 * 33
    // / 100 is 211. The percentage is limited first, so 150 on a 640 wide screen gives 640. An
    // axis without a line pans a whole screen. In the last row the number itself stops at
    // INT32_MIN; multiplying that by 1024 exceeds 32 bits, and the step is expected to stop at
    // INT32_MIN instead of wrapping.
    const std::vector<PanCase> cases = {
        {1024, 768, "X-EdgeScroll=50\n", 512, 768},
        {640, 480, "X-EdgeScroll=33\n", 211, 480},
        {640, 480, "X-EdgeScroll=150\nY-EdgeScroll=150\n", 640, 480},
        {1000, 768, "X-EdgeScroll=-20\n", -200, 768},
        {1024, 768, "Y-EdgeScroll=25\n", 1024, 192},
        {1024, 768, "Y-EdgeScroll=0\n", 1024, 0},
        {1024, 768, "X-EdgeScroll=-99999999999\n", INT32_MIN, 768},
    };
    for (const auto &c : cases) {
        // The screen size must be in place before the read, because the pan steps are checked
        // right after it with no other call between. SetUp puts 1024 x 768 back for the next test.
        screenCx = c.cx;
        screenCy = c.cy;
        ASSERT_EQ(readConfigText(c.text), CONFIG_READ);
        EXPECT_EQ(panStepX, c.stepX) << c.text;
        EXPECT_EQ(panStepY, c.stepY) << c.text;
    }
}

// ---- reader: line rules -------------------------------------------------------

TEST_F(ConfigReader, LinesThatAreNotAKeyAndItsEqualsSignAreIgnored)
{
    // A key counts only if it starts in the first column, matches in case and is followed directly
    // by the equals sign. X-DesktopsX shows that a known key at the start of a longer word is not
    // enough.
    const std::vector<const char *> lines = {
        " X-Desktops=4", "\tX-Desktops=4", "x-desktops=4", "X-DESKTOPS=4",
        "X-Desktops = 4", "X-Desktops =4", "X-Desktops 4", "X-Desktops",
        ";X-Desktops=4", "#X-Desktops=4", "Unknown=4", "X-DesktopsX=4",
        "XDesktops=4", "=4", "",
    };
    for (const char *line : lines) {
        // The valid Y-Desktops line behind each ignored one shows that the reader goes on to the
        // next line instead of giving up.
        ASSERT_EQ(readConfigText(std::string(line) + "\r\nY-Desktops=2\r\n"), CONFIG_READ);
        // 3 is the default width, so any other value means the bad line was taken after all.
        EXPECT_EQ(Settings.X_Desktops, 3) << '"' << line << '"';
        EXPECT_EQ(Settings.Y_Desktops, 2) << '"' << line << '"';
    }
}

TEST_F(ConfigReader, LineEndsAndTheLastLineWithoutLineFeed)
{
    // CR LF, LF alone and no line end at all must give the same number. Where a key appears twice
    // the later line wins, whether its value is larger or smaller.
    const std::vector<std::pair<const char *, LONG>> cases = {
        {"X-Desktops=4\r\n", 4},
        {"X-Desktops=4\n", 4},
        {"X-Desktops=4", 4},
        {"X-Desktops=4\r", 4},
        {"Y-Desktops=2\nX-Desktops=4", 4},
        {"X-Desktops=4\r\nX-Desktops=5\r\n", 5},
        {"X-Desktops=5\nX-Desktops=4", 4},
        {"FlashDelay=800\nX-Desktops=4", 4},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readConfigText(c.first), CONFIG_READ);
        EXPECT_EQ(Settings.X_Desktops, c.second) << c.first;
    }
    // The unterminated last line is tried again behind a comment line and with a key that has no
    // range, so limiting cannot hide a digit that was lost or added.
    ASSERT_EQ(readConfigText(";;\r\nFlashDelay=800"), CONFIG_READ);
    EXPECT_EQ(Settings.FlashDelay, 800);
}

// The field is named by a string and not by a member pointer, because the text fields are arrays
// of different lengths and so of different types.
struct TextCase {
    const char *text;
    const char *field; // "WPSName", "Facename" or "ColorNormal"
    const char *expected;
};

TEST_F(ConfigReader, TextValuesRunToTheEndOfTheLineAndAreCutToTheirField)
{
    // The 40 and 30 character values are longer than their fields; the 29 and 19 character strings
    // are what must remain of them, with the terminating null taking one more place.
    const std::string a40(40, 'a');
    const std::string a29(29, 'a');
    const std::string c30(30, 'c');
    const std::string c19(19, 'c');
    // Blanks before and after the value belong to it, and so does a second equals sign. A CR is
    // dropped only where it stands directly before the line feed: a CR between two letters stays.
    const std::vector<TextCase> cases = {
        {"WPSName=My Desk \r\n", "WPSName", "My Desk "},
        {"WPSName= Desktop\n", "WPSName", " Desktop"},
        {"WPSName=\r\n", "WPSName", ""},
        {"WPSName=", "WPSName", ""},
        {"WPSName=a=b\n", "WPSName", "a=b"},
        {"WPSName=a\rb\r\n", "WPSName", "a\rb"},
        {"WPSName=Desktop\nWPSName=Other\n", "WPSName", "Other"},
        {"Facename=10.Helv\r\n", "Facename", "10.Helv"},
        {"Facename=8.Courier  \n", "Facename", "8.Courier  "},
        {"ColorNormal=Greenish\r\n", "ColorNormal", "Greenish"},
        {"ColorNormal=blue\r\n", "ColorNormal", "blue"},
    };
    std::vector<TextCase> all = cases;
    // TextCase keeps bare pointers, so these strings have to be named variables that live until
    // the loop is done. Passing the c_str() of a temporary to push_back would leave the row
    // pointing at freed memory.
    const std::string longName = "WPSName=" + a40 + "\n";
    const std::string longFace = "Facename=" + a40;
    const std::string longColor = "ColorNormal=" + c30 + "\n";
    all.push_back({longName.c_str(), "WPSName", a29.c_str()});
    all.push_back({longFace.c_str(), "Facename", a29.c_str()});
    all.push_back({longColor.c_str(), "ColorNormal", c19.c_str()});
    for (const auto &c : all) {
        ASSERT_EQ(readConfigText(c.text), CONFIG_READ);
        // Any field name other than the first two selects ColorNormal, so a new kind of row needs
        // its own branch here.
        const char *value = strcmp(c.field, "WPSName") == 0 ? Settings.WPSName
                          : strcmp(c.field, "Facename") == 0 ? Settings.Facename
                                                             : Settings.ColorNormal;
        EXPECT_STREQ(value, c.expected) << c.text;
    }
}

// Name and index are stored separately: the name keeps the spelling of the file, while the index
// comes from the colour name the value begins with. Greenish is therefore stored in full but has
// the index of Green, 4.
TEST_F(ConfigReader, ColourKeysStoreTheNameAsWrittenAndTheIndexOfItsPrefix)
{
    struct Case {
        const char *line;
        char (SETTINGS::*name)[CCHCOLORNAME];
        SETTINGLONG SETTINGS::*index;
        const char *expectedName;
        LONG expectedIndex;
    };
    // ColorNormal and ColorCurrent are also the beginnings of ColorNormalApp and ColorCurrentApp.
    // Each row checks the pair of fields of its own key, so a value that lands in the shorter
    // key's fields is noticed. Black and White have the negative indexes -1 and -2, so an index
    // must not be treated as unsigned.
    const std::vector<Case> cases = {
        {"ColorNormal=Greenish", &SETTINGS::ColorNormal, &SETTINGS::colorNormalIndex, "Greenish", 4},
        {"ColorNormal=blue", &SETTINGS::ColorNormal, &SETTINGS::colorNormalIndex, "blue", 1},
        {"ColorCurrent=Dark Red", &SETTINGS::ColorCurrent, &SETTINGS::colorCurrentIndex, "Dark Red", 10},
        {"ColorDivider=Brown", &SETTINGS::ColorDivider, &SETTINGS::colorDividerIndex, "Brown", 14},
        {"ColorNormalApp=Black", &SETTINGS::ColorNormalApp, &SETTINGS::colorNormalAppIndex, "Black", -1},
        {"ColorCurrentApp=Yellow", &SETTINGS::ColorCurrentApp, &SETTINGS::colorCurrentAppIndex, "Yellow", 6},
        {"ColorAppBorder=White", &SETTINGS::ColorAppBorder, &SETTINGS::colorAppBorderIndex, "White", -2},
        {"ColorAppBorder=", &SETTINGS::ColorAppBorder, &SETTINGS::colorAppBorderIndex, "", 1},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readConfigText(std::string(c.line) + "\r\n"), CONFIG_READ);
        EXPECT_STREQ(Settings.*c.name, c.expectedName) << c.line;
        EXPECT_EQ(Settings.*c.index, c.expectedIndex) << c.line;
    }
}

TEST_F(ConfigReader, HotkeyModifiersComeOnlyFromTheFileAndOnlyAddBits)
{
    // A line with a nonzero number sets its bit, and a zero clears nothing: SHIFT=1 followed by
    // SHIFT=0 leaves KC_SHIFT. The value need not be 1, as 2 and -1 show, and x counts as 0. The
    // row with only SHIFT follows one with only CONTROL and expects KC_SHIFT alone, so the mask
    // starts from 0 at each read and not from the default modifiers.
    const std::vector<std::pair<const char *, LONG>> cases = {
        {"", 0},
        {"Hotkey-CONTROL=0\nHotkey-SHIFT=0\nHotkey-ALT=0\n", 0},
        {"Hotkey-CONTROL=1\n", KC_CTRL},
        {"Hotkey-SHIFT=1\n", KC_SHIFT},
        {"Hotkey-ALT=1\n", KC_ALT},
        {"Hotkey-CONTROL=1\nHotkey-SHIFT=1\nHotkey-ALT=1\n", KC_CTRL | KC_SHIFT | KC_ALT},
        {"Hotkey-SHIFT=1\nHotkey-SHIFT=0\n", KC_SHIFT},
        {"Hotkey-ALT=2\n", KC_ALT},
        {"Hotkey-ALT=-1\n", KC_ALT},
        {"Hotkey-ALT=x\n", 0},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readConfigText(c.first), CONFIG_READ);
        EXPECT_EQ(Settings.hotkeyMask, c.second) << c.first;
    }
}

// A line longer than 79 characters is treated as several lines, so whatever stands at the 80th
// character can be taken for a key of its own. The rows place keys exactly on that border, and one
// character more or less in the padding would make them test something else.
TEST_F(ConfigReader, LongLinesAreReadInPiecesOf79Characters)
{
    // One semicolon and 78 letters fill a piece of 79 exactly, so the text appended to it starts
    // the next piece.
    const std::string comment79 = ";" + std::string(78, 'x');
    // WPSName= has 8 characters, and with these 71 the first piece is full; the key that follows
    // is then read as if it began a line.
    const std::string name71(71, 'n');
    // The rows check different fields, so each brings its own check as a function. An ASSERT that
    // fails inside such a function leaves only that function, and the loop goes on with the next
    // row.
    const std::vector<std::pair<std::string, std::function<void()>>> cases = {
        // a 100-character comment: 79 characters of comment, then a line of 21
        {comment79 + "FlashDelay=123456789\r\n",
         [] { EXPECT_EQ(Settings.FlashDelay, 123456789); }},
        {comment79 + "Sticky=z\n",
         [] { ASSERT_EQ(Settings.stickyCount, 1); EXPECT_STREQ(Settings.StickyList[0], "z"); }},
        // 79 characters and the line feed: the line feed alone is the next piece
        {comment79 + "\nX-Desktops=5\n",
         [] { EXPECT_EQ(Settings.X_Desktops, 5); }},
        // a text value filling the first piece, a key starting the second
        {"WPSName=" + name71 + "X-Desktops=2\n",
         [&] { EXPECT_STREQ(Settings.WPSName, std::string(29, 'n').c_str());
               // The default is 3, so 2 proves that the key in the second piece was recognised
               // although no line feed stands before it.
               EXPECT_EQ(Settings.X_Desktops, 2); }},
        // a 79-character sticky line is one entry, not two
        {"Sticky=" + std::string(72, 's') + "\nSticky=t\n",
         [] { ASSERT_EQ(Settings.stickyCount, 2);
              // Two limits apply one after the other: the piece holds all 72 letters after
              // Sticky=, and the entry then keeps 29 of them.
              EXPECT_STREQ(Settings.StickyList[0], std::string(29, 's').c_str());
              EXPECT_STREQ(Settings.StickyList[1], "t"); }},
        // a 78-character line with CR LF is still one line
        {"WPSName=" + std::string(70, 'w') + "\r\nX-Desktops=6\r\n",
         [] { EXPECT_STREQ(Settings.WPSName, std::string(29, 'w').c_str());
              EXPECT_EQ(Settings.X_Desktops, 6); }},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(readConfigText(c.first), CONFIG_READ);
        // Adds the file text to failure messages from the check called below, which could not
        // otherwise be told apart by row.
        SCOPED_TRACE(c.first);
        c.second();
    }
}

TEST_F(ConfigReader, StickyLinesReplaceTheListUpToFiftyEntries)
{
    // An entry from before the read, which must be gone afterwards: the file's lines replace the
    // list instead of being added to it.
    strcpy(Settings.StickyList[0], "old");
    Settings.stickyCount = 1;
    std::string text = "Sticky=Clock\r\nSticky=Clock\r\nSticky=\r\nSticky= a b \r\n"
                       "Sticky=" + std::string(40, 'p') + "\r\n";
    // Five entries are in the text already, so starting at 5 makes each number equal to its index
    // in the list. The loop ends at 51, which gives 52 lines, two more than the list takes.
    for (int i = 5; i < 52; i++)
        text += "Sticky=" + std::to_string(i) + "\r\n";
    ASSERT_EQ(readConfigText(text), CONFIG_READ);

    ASSERT_EQ(Settings.stickyCount, MAX_STICKY);
    EXPECT_STREQ(Settings.StickyList[0], "Clock");
    EXPECT_STREQ(Settings.StickyList[1], "Clock");
    EXPECT_STREQ(Settings.StickyList[2], "");
    EXPECT_STREQ(Settings.StickyList[3], " a b ");
    // Sticky entries are cut to 29 characters like the names, here from 40.
    EXPECT_STREQ(Settings.StickyList[4], std::string(29, 'p').c_str());
    EXPECT_STREQ(Settings.StickyList[5], "5");
    // The last place holds the fiftieth line, so the two surplus lines were dropped and did not
    // overwrite it.
    EXPECT_STREQ(Settings.StickyList[49], "49");

    // A file without Sticky lines must empty the list and not leave the entries of the previous
    // read.
    ASSERT_EQ(readConfigText("X-Desktops=2\n"), CONFIG_READ);
    EXPECT_EQ(Settings.stickyCount, 0);
}

TEST_F(ConfigReader, ParseStickyAppendsUntilTheListIsFull)
{
    Settings.stickyCount = 0;
    // parseSticky gets only the text behind the equals sign. The line feed may still be attached
    // and does not become part of the entry.
    parseSticky("Notes\n");
    parseSticky("");
    ASSERT_EQ(Settings.stickyCount, 2);
    EXPECT_STREQ(Settings.StickyList[0], "Notes");
    EXPECT_STREQ(Settings.StickyList[1], "");

    // Setting the count directly leaves one free place without filling the list first. The next
    // call takes it, and the one after that must change neither the count nor the last entry.
    Settings.stickyCount = MAX_STICKY - 1;
    parseSticky("last");
    parseSticky("one too many");
    EXPECT_EQ(Settings.stickyCount, MAX_STICKY);
    EXPECT_STREQ(Settings.StickyList[MAX_STICKY - 1], "last");
}

// ---- where the file is --------------------------------------------------------

// Sets an environment variable for the life of the object, and puts back what was there.
class ScopedEnv {
public:
    // The name is kept as a pointer and used again by the destructor, so it must outlive the
    // object; the callers pass string literals. The value is copied by setenv and may be a
    // temporary.
    ScopedEnv(const char *name, const std::string &value) : name_(name)
    {
        // The old value is copied, since the memory getenv points to may be changed or released by
        // the setenv that follows.
        if (const char *old = getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        // A variable that was not set must be removed again, because set to an empty value is a
        // different state from not set.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char *name_;
    // Empty when the variable did not exist at construction, which tells the destructor to unset
    // it.
    std::optional<std::string> old_;
};

TEST_F(ConfigReader, FileLiesInTheProgramsDirectory)
{
    ScopedEnv config("XDG_CONFIG_HOME", "/dev/null/config"); // no configuration directory to fall back to
    // The directory name alone exceeds the path limit by 20 characters, so the length is too great
    // whatever the file name adds.
    const std::string tooLong = "/" + std::string(CCHMAXPROGRAMPATH + 20, 'd') + "/Zevrindo";
    // Everything after the last slash is replaced by the file name, an .exe ending included. Dots
    // in directory names and doubled slashes stay as they are.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/nonexistent-zevrindo/bin/Zevrindo", "/nonexistent-zevrindo/bin/ZEVRINDO.INI"},
        {"/nonexistent-zevrindo/a.b/Zevrindo.exe", "/nonexistent-zevrindo/a.b/ZEVRINDO.INI"},
        {"/nonexistent-zevrindo//Zevrindo", "/nonexistent-zevrindo//ZEVRINDO.INI"},
        {tooLong, ""},
    };
    for (const auto &c : cases) {
        // None of these directories exist, so the read fails; configPath is still checked, as it
        // shows which place was tried.
        EXPECT_EQ(readConfig(c.first.c_str()), CONFIG_FAILED) << c.first;
        EXPECT_EQ(std::string(configPath), c.second);
    }

    ConfigDir dir;
    writeFile(dir.ini(), "X-Desktops=7\n");
    EXPECT_EQ(readConfig(dir.program().c_str()), CONFIG_READ);
    EXPECT_EQ(std::string(configPath), dir.ini());
    EXPECT_EQ(Settings.X_Desktops, 7);

    // a bare program name: the file of the current directory
    const std::filesystem::path cwd = std::filesystem::current_path();
    // The current directory belongs to the whole process. The result is kept in rc and the old
    // directory restored before anything is checked, so that neither later tests nor the removal
    // of dir run from inside the temporary directory.
    std::filesystem::current_path(dir.dir());
    const int rc = readConfig("Zevrindo");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(rc, CONFIG_READ);
    // The path stays relative, so it names this file only while the current directory is the same.
    EXPECT_STREQ(configPath, "ZEVRINDO.INI");
    EXPECT_EQ(Settings.X_Desktops, 7);
}

TEST_F(ConfigReader, NoFileAndNoWayToCreateOneFails)
{
    ScopedEnv config("XDG_CONFIG_HOME", "/dev/null/config"); // no directory can be made there
    // Both ways are closed here: the program's directory does not exist, and /dev/null is not a
    // directory, so nothing can be created below it.
    EXPECT_EQ(readConfig("/nonexistent-zevrindo/bin/Zevrindo"), CONFIG_FAILED);
    const std::string tooLong = "/" + std::string(CCHMAXPROGRAMPATH + 20, 'd') + "/Zevrindo";
    EXPECT_EQ(readConfig(tooLong.c_str()), CONFIG_FAILED);
}

// Where the file lives: beside the program in a directory of its own; in the user's
// configuration directory for an installed program (the installed module directory lib/pmx
// beside its bin directory) and where the program's directory cannot be written.
TEST_F(ConfigReader, TheFileLivesBesideTheProgramOrInTheUsersConfigurationDirectory)
{
    struct Case {
        const char *name;
        const char *program;  // under the temporary directory
        const char *made;     // a directory made first, "" for none
        const char *expected; // where the file is created, under the temporary directory
    };
    const Case cases[] = {
        {"a directory of its own", "/own/Zevrindo", "/own", "/own/ZEVRINDO.INI"},
        {"installed", "/prefix/bin/Zevrindo", "/prefix/lib/pmx", "/config/zevrindo/ZEVRINDO.INI"},
        {"a directory that cannot be written", "/missing/Zevrindo", "", "/config/zevrindo/ZEVRINDO.INI"},
    };
    for (const Case &c : cases) {
        ConfigDir dir;
        // Declared after dir and so destroyed before it: the variable is put back before the
        // directory it points into is removed. The config directory itself does not exist yet, and
        // the read has to make it.
        ScopedEnv config("XDG_CONFIG_HOME", dir.dir() + "/config");
        if (*c.made)
            std::filesystem::create_directories(dir.dir() + c.made);
        // The installed row has made only lib/pmx so far. With bin present as well, the program's
        // directory can be written to, which leaves lib/pmx as the reason for choosing the user's
        // directory.
        if (std::string(c.program).rfind("/prefix", 0) == 0)
            std::filesystem::create_directories(dir.dir() + "/prefix/bin");
        EXPECT_EQ(readConfig((dir.dir() + c.program).c_str()), CONFIG_CREATED) << c.name;
        EXPECT_EQ(std::string(configPath), dir.dir() + c.expected) << c.name;
        EXPECT_TRUE(std::filesystem::exists(dir.dir() + c.expected)) << c.name;
    }
    // The configuration directories are the user's own.
    ConfigDir dir;
    ScopedEnv config("XDG_CONFIG_HOME", dir.dir() + "/config");
    ASSERT_EQ(readConfig((dir.dir() + "/missing/Zevrindo").c_str()), CONFIG_CREATED);
    // The comparison is for equality with mode 0700, so a single permission bit for the group or
    // others makes it fail.
    EXPECT_EQ(std::filesystem::status(dir.dir() + "/config/zevrindo").permissions(), std::filesystem::perms::owner_all);
}

// ---- writer -------------------------------------------------------------------

// A record unlike the defaults in every line, as the fixture file holds it.
void setFixtureSettings()
{
    // The defaults come first so that a field not named below holds a known value and not what an
    // earlier step left there.
    loadDefaults();
    Settings.X_Desktops = 4;
    Settings.Y_Desktops = 2;
    Settings.X_Start = 2;
    Settings.Y_Start = 1;
    Settings.X_EdgeScroll = 50;
    Settings.Y_EdgeScroll = -20;
    // Above the reader's limit of 9 on purpose: the writer has to put out the value as it stands.
    // A test that reads the file back must choose a smaller number first.
    Settings.EdgePush = 30;
    Settings.SleepTime = 100;
    Settings.RepositionMouse = 0;
    Settings.ClickActivate = 1;
    Settings.hotkeyMask = KC_SHIFT | KC_ALT;
    Settings.ReturnKeystrokes = 0;
    Settings.Hotkey_GrabFocus = 1;
    Settings.Priority = 3;
    Settings.RecoverOnShutdown = 0;
    Settings.SwitchToFocus = 1;
    Settings.StartMinimized = 1;
    Settings.Flash = 1;
    Settings.FlashDelay = 800;
    Settings.ShowTitlebar = 0;
    Settings.Float = 1;
    Settings.HoldWPS = 0;
    // The trailing blank is part of the name and has to survive the write.
    strcpy(Settings.WPSName, "Desk top ");
    Settings.ShowWindows = 1;
    Settings.ShowWindowText = 0;
    Settings.PanAtTop = 0;
    Settings.PanAtBottom = 1;
    Settings.PanAtLeft = 1;
    Settings.PanAtRight = 0;
    Settings.WrapAround = 1;
    Settings.Pager_X = -5;
    Settings.Pager_Y = 12;
    Settings.Pager_X_Size = 188;
    Settings.Pager_Y_Size = 203;
    // Several colour names here do not match their index, such as Greenish with CLR_GREEN or
    // anything with CLR_DARKRED. This shows that the writer takes the name from the index and not
    // from the text.
    strcpy(Settings.ColorNormal, "Greenish");
    Settings.colorNormalIndex = CLR_GREEN;
    strcpy(Settings.ColorCurrent, "blue");
    Settings.colorCurrentIndex = CLR_BLUE;
    strcpy(Settings.ColorDivider, "Pale Gray");
    Settings.colorDividerIndex = CLR_PALEGRAY;
    strcpy(Settings.ColorNormalApp, "White");
    Settings.colorNormalAppIndex = CLR_WHITE;
    strcpy(Settings.ColorCurrentApp, "anything");
    Settings.colorCurrentAppIndex = CLR_DARKRED;
    strcpy(Settings.ColorAppBorder, "Black");
    Settings.colorAppBorderIndex = CLR_BLACK;
    strcpy(Settings.Facename, "10.Helv");
    strcpy(Settings.StickyList[0], "Clock");
    strcpy(Settings.StickyList[1], "");
    strcpy(Settings.StickyList[2], "Clock");
    Settings.stickyCount = 3;
}

// Points configPath into dir, as reading there leaves it.
void useDirectory(const ConfigDir &dir)
{
    // writeConfig takes its target from configPath, so this stands in for a previous readConfig
    // and leaves Settings untouched.
    snprintf(configPath, sizeof configPath, "%s", dir.ini().c_str());
}

// Whether the directory holds the configuration file and nothing else (no temporary file left).
bool onlyTheFile(const ConfigDir &dir)
{
    // directory_iterator leaves out the entries for the directory itself and its parent, so a
    // count of 1 means the configuration file alone.
    return std::filesystem::exists(dir.ini()) &&
           std::distance(std::filesystem::directory_iterator(dir.dir()), std::filesystem::directory_iterator()) == 1;
}

TEST_F(ConfigWriter, WritesTheFileByteForByte)
{
    ConfigDir dir;
    useDirectory(dir);
    setFixtureSettings();
    configChanged = TRUE;

    ASSERT_EQ(writeConfig(), 1);

    // The header contains the time of writing. The bytes can be compared with a stored file only
    // because SetUp has put fixedNow in place of the clock.
    EXPECT_EQ(readFile(dir.ini()), readFile(CONFIG_FIXTURES "/written.ini"));
    EXPECT_FALSE(configChanged);
    // After a successful write the names in memory are those of the indexes, as they went into the
    // file: Greenish has become Green, and anything has become Dark Red.
    EXPECT_STREQ(Settings.ColorNormal, "Green");
    EXPECT_STREQ(Settings.ColorCurrent, "Blue");
    EXPECT_STREQ(Settings.ColorCurrentApp, "Dark Red");
    // Writing must not limit the value in memory either.
    EXPECT_EQ(Settings.EdgePush, 30);
    EXPECT_TRUE(onlyTheFile(dir));
}

// configNow is a plain function pointer, so the lambda assigned to it cannot capture anything; the
// time of the current row reaches it through this variable.
struct tm caseTime;

TEST_F(ConfigWriter, HeaderCarriesTheLocalDateIn24Characters)
{
    // The numbers follow struct tm: years count from 1900 and months from 0, so 123 and 11 mean
    // December 2023. The weekday is given and not computed, so a new row needs the right one.
    struct Case { int year, mon, mday, hour, min, sec, wday; const char *text; };
    // A day below 10 is padded with a blank and not a zero, as in Jan  1, which keeps the date at
    // 24 characters.
    const std::vector<Case> cases = {
        {123, 11, 31, 23, 59, 59, 0, "Sun Dec 31 23:59:59 2023"},
        {101, 0, 1, 0, 0, 0, 1, "Mon Jan  1 00:00:00 2001"},
        {90, 9, 10, 10, 10, 10, 3, "Wed Oct 10 10:10:10 1990"},
        {100, 1, 29, 12, 5, 9, 2, "Tue Feb 29 12:05:09 2000"},
    };
    configNow = [](struct tm *now) { *now = caseTime; };
    for (const auto &c : cases) {
        ConfigDir dir;
        useDirectory(dir);
        memset(&caseTime, 0, sizeof caseTime);
        caseTime.tm_year = c.year;
        caseTime.tm_mon = c.mon;
        caseTime.tm_mday = c.mday;
        caseTime.tm_hour = c.hour;
        caseTime.tm_min = c.min;
        caseTime.tm_sec = c.sec;
        caseTime.tm_wday = c.wday;
        ASSERT_EQ(writeConfig(), 1);
        // The hex escape ends at the backslash behind it. A letter from A to F or a digit placed
        // directly after \xE1 would be read as part of the same escape.
        const std::string expected = std::string(";;\r\n;; Configuration file for Zevrindo .40\xE1\r\n"
                                                 ";; Automagically Generated ") +
                                     c.text + "\r\n;;\r\n\r\nX-Desktops=3\r\n";
        // Only the beginning is compared, up to the first setting; the rest of the file is covered
        // by the byte for byte test.
        EXPECT_EQ(readFile(dir.ini()).substr(0, expected.size()), expected);
        // Checks the table and not the writer: an expected text of another length would be a
        // mistake in the row.
        EXPECT_EQ(strlen(c.text), 24u);
    }
}

TEST_F(ConfigWriter, ProgramsClockIsTheLocalTimeOfTheWrite)
{
    ConfigDir dir;
    useDirectory(dir);
    // SetUp has installed the fixed clock, so the program's own one must be put back for this
    // test.
    configNow = systemNow;
    // The second can change during the write. The time is taken on both sides, and the date in the
    // file may match any second from before to after.
    const time_t before = time(nullptr);
    ASSERT_EQ(writeConfig(), 1);
    const time_t after = time(nullptr);

    const std::string file = readFile(dir.ini());
    const std::string prefix = ";; Automagically Generated ";
    const size_t at = file.find(prefix);
    ASSERT_NE(at, std::string::npos);
    const std::string date = file.substr(at + prefix.size(), 24);
    bool matches = false;
    for (time_t t = before; t <= after && !matches; t++) {
        char expected[32];
        // The %e conversion pads the day with a blank, as the header does; %d would give a zero
        // and fail on the first nine days of a month.
        strftime(expected, sizeof expected, "%a %b %e %H:%M:%S %Y", localtime(&t));
        matches = date == expected;
    }
    EXPECT_TRUE(matches) << date;
}

TEST_F(ConfigWriter, ReadingTheWrittenFileGivesTheSameSettings)
{
    ConfigDir dir;
    useDirectory(dir);
    setFixtureSettings();
    Settings.EdgePush = 7; // within the reader's range
    ASSERT_EQ(writeConfig(), 1);
    // Copied after the write, because writing changes the colour names to those of their indexes;
    // a copy made earlier would still hold Greenish.
    const SETTINGS written = Settings;
    const std::string firstFile = readFile(dir.ini());

    // Clears the record so that a value which matches afterwards must have come out of the file.
    Settings = SETTINGS{};
    ASSERT_EQ(readConfig(dir.program().c_str()), CONFIG_READ);

    // The fields are compared one by one, which names the field in a failure. Comparing the raw
    // bytes of the records could also trip over leftovers behind the end of a string.
    const std::vector<std::pair<const char *, SETTINGLONG SETTINGS::*>> numbers = {
        {"X_Desktops", &SETTINGS::X_Desktops}, {"Y_Desktops", &SETTINGS::Y_Desktops},
        {"X_Start", &SETTINGS::X_Start}, {"Y_Start", &SETTINGS::Y_Start},
        {"X_EdgeScroll", &SETTINGS::X_EdgeScroll}, {"Y_EdgeScroll", &SETTINGS::Y_EdgeScroll},
        {"EdgePush", &SETTINGS::EdgePush}, {"SleepTime", &SETTINGS::SleepTime},
        {"RepositionMouse", &SETTINGS::RepositionMouse}, {"ClickActivate", &SETTINGS::ClickActivate},
        {"hotkeyMask", &SETTINGS::hotkeyMask}, {"ReturnKeystrokes", &SETTINGS::ReturnKeystrokes},
        {"Hotkey_GrabFocus", &SETTINGS::Hotkey_GrabFocus}, {"Priority", &SETTINGS::Priority},
        {"RecoverOnShutdown", &SETTINGS::RecoverOnShutdown}, {"SwitchToFocus", &SETTINGS::SwitchToFocus},
        {"StartMinimized", &SETTINGS::StartMinimized}, {"Flash", &SETTINGS::Flash},
        {"FlashDelay", &SETTINGS::FlashDelay}, {"ShowTitlebar", &SETTINGS::ShowTitlebar},
        {"Float", &SETTINGS::Float}, {"HoldWPS", &SETTINGS::HoldWPS},
        {"ShowWindows", &SETTINGS::ShowWindows}, {"ShowWindowText", &SETTINGS::ShowWindowText},
        {"PanAtTop", &SETTINGS::PanAtTop}, {"PanAtBottom", &SETTINGS::PanAtBottom},
        {"PanAtLeft", &SETTINGS::PanAtLeft}, {"PanAtRight", &SETTINGS::PanAtRight},
        {"WrapAround", &SETTINGS::WrapAround}, {"Pager_X", &SETTINGS::Pager_X},
        {"Pager_Y", &SETTINGS::Pager_Y}, {"Pager_X_Size", &SETTINGS::Pager_X_Size},
        {"Pager_Y_Size", &SETTINGS::Pager_Y_Size},
        {"colorNormalIndex", &SETTINGS::colorNormalIndex},
        {"colorCurrentIndex", &SETTINGS::colorCurrentIndex},
        {"colorDividerIndex", &SETTINGS::colorDividerIndex},
        {"colorNormalAppIndex", &SETTINGS::colorNormalAppIndex},
        {"colorCurrentAppIndex", &SETTINGS::colorCurrentAppIndex},
        {"colorAppBorderIndex", &SETTINGS::colorAppBorderIndex},
    };
    for (const auto &n : numbers)
        EXPECT_EQ(Settings.*n.second, written.*n.second) << n.first;
    const std::vector<std::pair<const char *, const char *>> texts = {
        {Settings.WPSName, written.WPSName}, {Settings.Facename, written.Facename},
        {Settings.ColorNormal, written.ColorNormal}, {Settings.ColorCurrent, written.ColorCurrent},
        {Settings.ColorDivider, written.ColorDivider}, {Settings.ColorNormalApp, written.ColorNormalApp},
        {Settings.ColorCurrentApp, written.ColorCurrentApp}, {Settings.ColorAppBorder, written.ColorAppBorder},
    };
    for (const auto &t : texts)
        EXPECT_STREQ(t.first, t.second);
    ASSERT_EQ(Settings.stickyCount, written.stickyCount);
    for (int i = 0; i < written.stickyCount; i++)
        EXPECT_STREQ(Settings.StickyList[i], written.StickyList[i]) << i;
    // Half of 1024 is 512. The step below comes from -15360 / 100 and is -153, as integer division
    // cuts toward zero.
    EXPECT_EQ(panStepX, 512);
    EXPECT_EQ(panStepY, 768 * -20 / 100);

    // Writing what was read must give the same bytes again, so nothing drifts over repeated
    // cycles. The fixed clock keeps the header equal.
    ASSERT_EQ(writeConfig(), 1);
    EXPECT_EQ(readFile(dir.ini()), firstFile);
}

TEST_F(ConfigWriter, MissingFileIsCreatedWithTheDefaultsAndTheStickyList)
{
    ConfigDir dir;
    // The list is filled before the read: when the file is missing the settings become the
    // defaults, but the sticky entries in memory are kept and go into the new file.
    strcpy(Settings.StickyList[0], "Keep me");
    Settings.stickyCount = 1;
    configChanged = TRUE;

    ASSERT_EQ(readConfig(dir.program().c_str()), CONFIG_CREATED);
    EXPECT_TRUE(std::filesystem::exists(dir.ini()));
    // Creating the file includes a successful write, so no unsaved change is left pending.
    EXPECT_FALSE(configChanged);
    EXPECT_EQ(Settings.hotkeyMask, KC_CTRL | KC_ALT);

    // These changes are never written, so the values checked after the second read can come only
    // from the created file.
    Settings.X_Desktops = 8;
    Settings.stickyCount = 0;
    ASSERT_EQ(readConfig(dir.program().c_str()), CONFIG_READ);
    EXPECT_EQ(Settings.X_Desktops, 3);
    // A read starts with no modifier bits, so the default pair returns only because the created
    // file has lines for it.
    EXPECT_EQ(Settings.hotkeyMask, KC_CTRL | KC_ALT);
    EXPECT_STREQ(Settings.ColorNormal, "Dark Blue");
    EXPECT_STREQ(Settings.WPSName, "Desktop");
    ASSERT_EQ(Settings.stickyCount, 1);
    EXPECT_STREQ(Settings.StickyList[0], "Keep me");
}

// Runs body in a child process and returns its exit status (-1 if it did not
// exit normally).
int inChild(const std::function<int()> &body)
{
    // The child works on a copy of the process, so a changed user, file size limit or signal
    // setting ends with it and does not reach later tests. What it changes on the disk does
    // remain.
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    // A child ended by a signal also gives -1, which equals none of the expected results, so the
    // calling test fails and does not take it for an outcome.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// What a failed write must leave: the writer's result, whether configChanged
// is still set, and whether Settings still holds the unwritten colour name.
int failedWriteOutcome()
{
    // The write has to come first, since the other two bits describe the state it leaves. They are
    // packed into one number because the parent cannot see the child's variables, only its exit
    // status. A clean failure gives 0 + 2 + 4 = 6; a successful write gives 1, with the flag
    // cleared and the name replaced.
    int rc = writeConfig();
    return rc | (configChanged ? 2 : 0) | (strcmp(Settings.ColorNormal, "blue") == 0 ? 4 : 0);
}

// The writer's own files begin with a line of two semicolons alone, so this text cannot be
// mistaken for its output.
const std::string oldFile = ";; the previous configuration\r\nX-Desktops=4\r\n";

TEST_F(ConfigWriter, UnwritableDirectoryLeavesTheOldFileAndTheSettings)
{
    ConfigDir dir;
    writeFile(dir.ini(), oldFile);
    useDirectory(dir);
    // A spelling the writer would replace on success, so that finding it unchanged shows the
    // settings were left alone.
    strcpy(Settings.ColorNormal, "blue");
    configChanged = TRUE;

    const int outcome = inChild([&] {
        // Permission bits do not stop root, so the two cases differ. The group is changed before
        // the user because a process that has given up root may no longer change its group.
        if (geteuid() == 0) {
            // root writes anywhere: become nobody, for whom the directory is read-only
            if (chmod(dir.dir().c_str(), 0755) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                return 100;
        } else if (chmod(dir.dir().c_str(), 0555) != 0) {
            // 100 lies outside the 0 to 7 that failedWriteOutcome can return, so a failed
            // preparation is not confused with a result.
            return 100;
        }
        return failedWriteOutcome();
    });
    // The mode set by the child stays on the directory. Without write permission the destructor of
    // dir could not remove the file inside it.
    chmod(dir.dir().c_str(), 0700);
    if (outcome == 100)
        GTEST_SKIP() << "cannot make the directory unwritable here";

    EXPECT_EQ(outcome, 0 | 2 | 4); // returned 0, flag still set, name unchanged
    EXPECT_EQ(readFile(dir.ini()), oldFile);
    EXPECT_TRUE(onlyTheFile(dir));
}

TEST_F(ConfigWriter, FullDiskLeavesTheOldFileWhole)
{
    ConfigDir dir;
    writeFile(dir.ini(), oldFile);
    useDirectory(dir);
    strcpy(Settings.ColorNormal, "blue");
    configChanged = TRUE;

    const int outcome = inChild([] {
        // files may grow to 200 bytes only: the writer runs out of room
        struct rlimit limit = {200, 200};
        // Writing beyond the limit raises SIGXFSZ, which by default ends the process. Ignored, it
        // lets the write call fail with an error, which is the case the writer has to handle.
        signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 100;
        return failedWriteOutcome();
    });
    // Lowering one's own limit needs no privilege, so a failure here is an error and not a reason
    // to skip.
    ASSERT_NE(outcome, 100);

    EXPECT_EQ(outcome, 0 | 2 | 4);
    // The old file was written by the parent before the limit existed, so a cut or emptied file
    // here would be the writer's doing.
    EXPECT_EQ(readFile(dir.ini()), oldFile);
    EXPECT_TRUE(onlyTheFile(dir));
}

// In a directory that others may write into, links planted under every name the writer might
// take for its temporary file are never followed: the file they point to stays as it was, and
// the new configuration keeps the old file's mode, whatever the umask.
TEST_F(ConfigWriter, PlantedLinksAreNotFollowedAndTheModeIsKept)
{
    ConfigDir dir, elsewhere;
    const std::string victim = elsewhere.dir() + "/victim";
    writeFile(victim, "precious\n");
    writeFile(dir.ini(), oldFile);
    // Writable for the group, which the umask set below would take away from a newly created file.
    ASSERT_EQ(chmod(dir.ini().c_str(), 0660), 0);
    std::vector<std::string> planted;
    for (const char *name : {".tmp", ".tmp~", ".new"})
        planted.push_back(dir.ini() + name);
    // These names contain the process number. It is the right one because writeConfig is called
    // directly here and not in a child.
    for (int attempt = 0; attempt < 3; attempt++)
        planted.push_back(dir.ini() + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp");
    for (const std::string &link : planted) ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0) << link;
    useDirectory(dir);
    configChanged = TRUE;
    // With 022 a file created with mode 0660 would end up as 0640, so the mode check below passes
    // only if the writer sets the old mode itself.
    const mode_t oldMask = umask(022);

    EXPECT_EQ(writeConfig(), 1);
    // The umask belongs to the whole process. The check of the write above is an EXPECT, so this
    // line is reached even when it fails.
    umask(oldMask);

    EXPECT_EQ(readFile(victim), "precious\n");
    EXPECT_NE(readFile(dir.ini()), oldFile);
    struct stat st {};
    // lstat looks at the entry itself. With stat, a link left in place of the configuration file
    // would pass as the regular file it points to.
    ASSERT_EQ(lstat(dir.ini().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    for (const std::string &link : planted) {
        // The links must still be there as links: the writer may neither write through them nor
        // delete or replace them to free a name.
        ASSERT_EQ(lstat(link.c_str(), &st), 0) << link;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
    }
    // Six links and the configuration file make seven entries; an eighth would be a temporary file
    // left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()), std::filesystem::directory_iterator()),
              static_cast<long>(planted.size()) + 1);
}

TEST_F(ConfigWriter, WritingBeforeAnyReadFails)
{
    // An empty path is the state before any read has chosen a place for the file.
    configPath[0] = '\0';
    configChanged = TRUE;
    EXPECT_EQ(writeConfig(), 0);
    // The change is still unsaved, so the flag must stay set for a later write.
    EXPECT_TRUE(configChanged);
}

} // namespace
