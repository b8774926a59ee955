/*
 * Checks reading and rewriting of INI text held in strings, with no file involved. Tables of exact
 * texts fix what ParseIni finds and which bytes SetIniValues may change. A seeded random test then
 * joins fragments into broken texts, saves into them and parses both versions, so the reader
 * serves as the judge of the writer. Lookup turns a parsed result into an optional value for these
 * comparisons.
 */
#include "settings/IniText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// A missing section and a missing key both give nullopt, while a key with nothing after its equals
// sign gives an empty string. The tables rely on that difference: "WndX=" must read as "", not as
// absent.
std::optional<std::string> Lookup(const IniSections& sections, const std::string& section, const std::string& key)
{
    const auto s = sections.find(section);
    if (s == sections.end())
        return std::nullopt;
    const auto v = s->second.find(key);
    if (v == s->second.end())
        return std::nullopt;
    return v->second;
}

TEST(IniText, ReadsValuesAsQtAndHandEditsWriteThem)
{
    struct Row {
        std::string text;
        std::optional<std::string> wndX; // in [UserDefault]
    };
    // A repeated key takes its last value, also when its section is opened again further down: 1
    // in the first [UserDefault] and 3 in the second read as 3. The row with a zero byte needs the
    // s suffix, as a plain literal would end at that byte.
    const Row rows[] = {
        {"[UserDefault]\nWndX=5\n", "5"},
        {"\xEF\xBB\xBF[UserDefault]\r\nWndX = 5 \r\n", "5"},
        {"# mine\n; also mine\n[UserDefault]\nWndX=5 ; a note\n", "5"},
        {"[UserDefault]\nWndX=\"-42\"\n", "-42"},
        {"[UserDefault]\rWndX=5\r", "5"},
        {"[ UserDefault ]\n\tWndX\t=\t5", "5"},
        {"[UserDefault]\nWndX=1\nWndX=2\n", "2"},
        {"[UserDefault]\nWndX=1\n[Other]\n[UserDefault]\nWndX=3\n", "3"},
        {"\0\x01\xff junk\n[UserDefault]\nno equals sign\n=no key\nWndX=3"s, "3"},
        {"[UserDefault]\nWndX=\n", ""},
        {"WndX=9\n[UserDefault]\n", std::nullopt}, // before any section
        {"[Other]\nWndX=9\n", std::nullopt},
        {"[UserDefault]\nwndx=9\n", std::nullopt}, // keys are case-sensitive
        {"", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Lookup(ParseIni(r.text), "UserDefault", "WndX"), r.wndX) << r.text;
}

TEST(IniText, SettingValuesRewritesOnlyTheirLines)
{
    struct Row {
        std::string before;
        // Compared byte for byte, so line endings, a byte order mark, stray bytes and trailing
        // notes count too. Where a key stands twice, both lines get the new value: WndX=1 and
        // WndX=2 both become WndX=7. A key not yet there goes after the last filled line of the
        // last [UserDefault], before any blank line that follows.
        std::string after;
    };
    // Each row sets WndX=7 and Shadow=1 in [UserDefault].
    const Row rows[] = {
        {"", "[UserDefault]\nWndX=7\nShadow=1\n"},
        {"[UserDefault]\nShadow=0\nWndX=5\n", "[UserDefault]\nShadow=1\nWndX=7\n"},
        {"\xEF\xBB\xBF# mine\n[UserDefault]\nno equals here\nWndX=5\n\0\x01 stray\n\n[Other]\nk=v\n"s,
         "\xEF\xBB\xBF# mine\n[UserDefault]\nno equals here\nWndX=7\n\0\x01 stray\nShadow=1\n\n[Other]\nk=v\n"s},
        {"\xEF\xBB\xBF[UserDefault]\nWndX=5\n", "\xEF\xBB\xBF[UserDefault]\nWndX=7\nShadow=1\n"},
        {"[UserDefault]\r\nWndX=5\r\n", "[UserDefault]\r\nWndX=7\r\nShadow=1\r\n"},
        {"[UserDefault]\nWndX=5", "[UserDefault]\nWndX=7\nShadow=1\n"},
        {"[Other]\nk=v", "[Other]\nk=v\n\n[UserDefault]\nWndX=7\nShadow=1\n"},
        {"[Other]\nk=v\n", "[Other]\nk=v\n\n[UserDefault]\nWndX=7\nShadow=1\n"},
        {"[UserDefault]\nWndX=1\nExtra=yes\nWndX=2\n\n[Other]\nWndX=5\n",
         "[UserDefault]\nWndX=7\nExtra=yes\nWndX=7\nShadow=1\n\n[Other]\nWndX=5\n"},
        {"[UserDefault]\n  WndX = 1 ; old\n", "[UserDefault]\nWndX=7 ; old\nShadow=1\n"},
        {"[UserDefault]\nWndX=1;old \t\nShadow=\"0;\\\"x\" ;q\n", "[UserDefault]\nWndX=7;old \t\nShadow=1 ;q\n"},
        {"[UserDefault]\nWndX=1 #not a comment\n", "[UserDefault]\nWndX=7\nShadow=1\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF[UserDefault]\nWndX=7\nShadow=1\n"},
        {"[UserDefault]\nWndX=1\n[Other]\nk=v\n[UserDefault]\nColorLC=3\n",
         "[UserDefault]\nWndX=7\n[Other]\nk=v\n[UserDefault]\nColorLC=3\nShadow=1\n"},
    };
    // Keys that are missing are added in this order, which is why WndX comes before Shadow in a
    // new section; keys already there stay where they are.
    const IniValue values[] = {{"WndX", "7"}, {"Shadow", "1"}};
    for (const Row& r : rows)
        EXPECT_EQ(SetIniValues(r.before, "UserDefault", values), r.after) << r.before;
}

// Whatever a file holds, a save leaves it reading the saved values, every
// other value as it was, and is stable when repeated.
TEST(IniText, AnyTextSavesItsValuesAndKeepsEverythingElse)
{
    const std::string pieces[] = {
        "[UserDefault]", "[Other]",      "[UserDefault", "[]",        "WndX=1",      "WndX = -5 ", "Shadow=\"3\"",
        "Extra=yes",     "k=v ; c",      "# comment",    "; comment", "no equals",   "=",          " ",
        "\0"s,           "\x01\xff\xfe", "\xEF\xBB\xBF", "\"WndX=4",  "ColorLC=1;2", "WndX=2 ;c",  "Shadow=\"1\";x",
    };
    // The empty ending glues a piece to the one after it: "WndX=1" followed by "k=v ; c" becomes
    // the single line "WndX=1k=v ; c".
    const std::string endings[] = {"\n", "\r\n", "\r", ""};
    // The fixed seed lets a failing text come up again when the same program is run again.
    std::mt19937 random(20261216);
    const IniValue values[] = {{"WndX", "123"}, {"Shadow", "-1"}, {"ColorSubst", "9226400"}};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 12);
        for (int i = 0; i < lines; ++i)
            text += pieces[random() % std::size(pieces)] + endings[random() % std::size(endings)];
        const std::string saved = SetIniValues(text, "UserDefault", values);
        const IniSections before = ParseIni(text);
        const IniSections after = ParseIni(saved);
        // The text is printed with its control bytes escaped, since a raw zero byte or carriage
        // return would garble the message.
        for (const IniValue& v : values)
            ASSERT_EQ(Lookup(after, "UserDefault", std::string(v.key)), v.value) << testing::PrintToString(text);
        for (const auto& [name, section] : before) {
            for (const auto& [key, value] : section) {
                // Ours means key and section together: a WndX under [Other] must keep its value,
                // and so must ColorLC in [UserDefault].
                const bool ours = name == "UserDefault" && (key == "WndX" || key == "Shadow" || key == "ColorSubst");
                if (!ours) {
                    ASSERT_EQ(Lookup(after, name, key), value) << testing::PrintToString(text);
                }
            }
        }
        // Saving the same values again must give identical bytes; otherwise each save could add
        // lines and the file would grow.
        ASSERT_EQ(SetIniValues(saved, "UserDefault", values), saved) << testing::PrintToString(text);
    }
}

} // namespace
