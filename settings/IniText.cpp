/*
 * Reads INI text and changes values in it while leaving the other lines as they were. SplitLines
 * cuts the text into classified lines, which ParseIni gathers into sections with unquoted values.
 * SetIniValues goes over the same lines twice: first to find which keys are present and where the
 * section ends, then to write the result.
 */
#include "settings/IniText.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// All the views point into the text that was split, so a Line must not outlive it. Content and
// ending together give back the line exactly.
struct Line {
    enum class Kind { Blank, Comment, Section, Key, Other };
    std::string_view content; // without the line end
    std::string_view ending;  // "\n", "\r\n", "\r", or "" on a last line without one
    Kind kind = Kind::Other;
    std::string_view name;  // of a section or a key
    std::string_view value; // of a key, as written
    std::string_view note;  // of a key: a ";" comment after the value, with the blanks before it
};

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool Blank(char c)
{
    return c == ' ' || c == '\t';
}

// Where a quoted value's closing quote is, escapes skipped as Unquoted
// reads them.
std::size_t ClosingQuote(std::string_view value)
{
    // For "a\"b" the index goes 1, 2, 4, 5 and the result is 6, just past the closing quote. An
    // unclosed quote or a final backslash can run past the end, hence the min.
    std::size_t i = 1;
    while (i < value.size() && value[i] != '"')
        i += value[i] == '\\' ? 2 : 1;
    return std::min(i + 1, value.size());
}

// The ";" comment that follows a value as a reader cuts it off (after the
// closing quote of a quoted one), with the blanks before it.
std::string_view NoteAfter(std::string_view afterEquals)
{
    // With nothing but blanks the search gives npos, which substr would throw on; the min turns it
    // into an empty value.
    const std::string_view value =
        afterEquals.substr(std::min(afterEquals.find_first_not_of(" \t"), afterEquals.size()));
    // A semicolon inside quotes belongs to the value, so the search starts after the closing
    // quote.
    const std::size_t from = afterEquals.size() - value.size() + (value.starts_with('"') ? ClosingQuote(value) : 0);
    std::size_t start = afterEquals.find(';', from);
    if (start == std::string_view::npos)
        return {};
    while (start > 0 && Blank(afterEquals[start - 1]))
        --start;
    return afterEquals.substr(start);
}

void Classify(Line& line)
{
    const std::string_view t = Trim(line.content);
    if (t.empty()) {
        line.kind = Line::Kind::Blank;
    } else if (t.front() == ';' || t.front() == '#') {
        line.kind = Line::Kind::Comment;
    } else if (t.front() == '[') {
        line.kind = Line::Kind::Section;
        // Without a closing bracket the count is still huge, so the name is the rest of the line.
        line.name = Trim(t.substr(1, t.find(']') - 1));
    } else if (const auto eq = t.find('='); eq != std::string_view::npos && !Trim(t.substr(0, eq)).empty()) {
        line.kind = Line::Kind::Key;
        line.name = Trim(t.substr(0, eq));
        line.value = Trim(t.substr(eq + 1));
        // Taken from the untrimmed content, so that blanks at the end of the comment survive a
        // rewrite; the pointer difference is the indentation that Trim removed.
        line.note = NoteAfter(line.content.substr(static_cast<std::size_t>(t.data() - line.content.data()) + eq + 1));
    }
}

// The byte-order mark a text starts with, if any.
std::string_view ByteOrderMark(std::string_view text)
{
    return text.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view();
}

// The lines of a text, after its byte-order mark.
std::vector<Line> SplitLines(std::string_view text)
{
    std::vector<Line> lines;
    text.remove_prefix(ByteOrderMark(text).size());
    while (!text.empty()) {
        Line line;
        const auto end = text.find_first_of("\r\n");
        line.content = text.substr(0, end);
        if (end != std::string_view::npos) {
            // The pair is tested first, or one Windows line end would count as two lines.
            const std::size_t length = text.substr(end).starts_with("\r\n") ? 2 : 1;
            line.ending = text.substr(end, length);
        }
        Classify(line);
        lines.push_back(line);
        text.remove_prefix(line.content.size() + line.ending.size());
    }
    return lines;
}

std::string Unquoted(std::string_view value)
{
    if (!value.starts_with('"'))
        return std::string(Trim(value.substr(0, value.find(';'))));
    std::string out;
    // A backslash makes the next character literal, so \" gives a quote and \n a plain n; one at
    // the very end stands for itself.
    for (std::size_t i = 1; i < value.size() && value[i] != '"'; ++i) {
        if (value[i] == '\\' && i + 1 < value.size())
            ++i;
        out += value[i];
    }
    return out;
}

} // namespace

IniSections ParseIni(std::string_view text)
{
    IniSections sections;
    // Keys before the first header go under the empty name. A section met again continues its
    // earlier entry, and a repeated key keeps its last value.
    IniSection* current = &sections[""];
    for (const Line& line : SplitLines(text)) {
        if (line.kind == Line::Kind::Section)
            current = &sections[std::string(line.name)];
        else if (line.kind == Line::Kind::Key)
            (*current)[std::string(line.name)] = Unquoted(line.value);
    }
    return sections;
}

std::string SetIniValues(std::string_view text, std::string_view section, std::span<const IniValue> values)
{
    const std::vector<Line> lines = SplitLines(text);
    // The first line decides the line end for whatever is added.
    const std::string_view eol = !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";

    const auto indexOf = [&](std::string_view key) -> std::optional<std::size_t> {
        for (std::size_t j = 0; j < values.size(); ++j)
            if (values[j].key == key)
                return j;
        return std::nullopt;
    };
    std::vector<bool> present(values.size(), false);
    std::optional<std::size_t> sectionEnd; // the last line of the section's last occurrence
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Kind::Section)
            inSection = line.name == section;
        if (!inSection || line.kind == Line::Kind::Blank)
            continue;
        // Blank lines do not count, so new keys go above the gap before the next section. The
        // header does count, which gives an empty section an end too.
        sectionEnd = i;
        if (line.kind == Line::Kind::Key)
            if (const auto j = indexOf(line.name))
                present[*j] = true;
    }

    std::string missing;
    for (std::size_t j = 0; j < values.size(); ++j)
        if (!present[j])
            missing.append(values[j].key).append("=").append(values[j].value).append(eol);

    const std::string_view mark = ByteOrderMark(text);
    std::string out(mark);
    out.reserve(text.size() + missing.size() + 64);
    inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.kind == Line::Kind::Section)
            inSection = line.name == section;
        // Each occurrence of the key in the section is rewritten, so a reader that takes the last
        // one also sees the new value.
        const auto j = inSection && line.kind == Line::Kind::Key ? indexOf(line.name) : std::nullopt;
        if (j)
            out.append(values[*j].key).append("=").append(values[*j].value).append(line.note);
        else
            out.append(line.content);
        out.append(line.ending);
        // An empty sectionEnd equals no index, so this never fires when the section was not found.
        if (sectionEnd == i && !missing.empty()) {
            if (line.ending.empty())
                out.append(eol);
            out.append(missing);
        }
    }
    if (!sectionEnd && !missing.empty()) {
        // A blank line sets the new section apart, except in a text with nothing but a byte-order
        // mark: "a=1" becomes "a=1", an empty line, then the header and its keys.
        if (out.size() > mark.size()) {
            if (!out.ends_with('\n') && !out.ends_with('\r'))
                out.append(eol);
            out.append(eol);
        }
        out.append("[").append(section).append("]").append(eol).append(missing);
    }
    return out;
}
