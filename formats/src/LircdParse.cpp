// Reading lircd.conf text: "begin remote" blocks of keys, each with a codes or raw_codes block.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "zent/formats/LircdRemote.h"
#include "TextWords.h"

namespace zent::formats {
namespace {

// The block the reader stands in. Codes and RawCodes lie inside Remote and return to it at their
// end line.
enum class Block { Outside, Remote, Codes, RawCodes };

// Keys that only tune how LIRC itself listens or drives its hardware: read and left alone.
constexpr std::string_view kHarmlessKeys[] = {"driver", "manual_sort", "serial_mode", "baud",
                                              "suppress_repeat", "min_code_repeat", "ignore_mask",
                                              "repeat_mask"};

// The comparison is exact, so the key must already be in lower case, as ReadKey makes it.
bool IsHarmlessKey(std::string_view key) {
    return std::find(std::begin(kHarmlessKeys), std::end(kHarmlessKeys), key) != std::end(kHarmlessKeys);
}

// True when every value after the key is a number 0: such a line asks for nothing (older
// files write "foot 0 0", "pre 0 0", "toggle_mask 0" for what they do not use).
bool AllZero(const std::vector<std::string_view>& words) {
    // The size test matters because all_of is true for an empty range: without it a bare unknown
    // key would count as zero. A word that is not a number compares unequal to 0 and also makes
    // this false.
    return words.size() > 1 && std::all_of(words.begin() + 1, words.end(),
                                           [](std::string_view w) { return ParseCode(w) == std::uint64_t{0}; });
}

// A line-by-line state machine: m_block chooses which method reads a line, and each Read method
// returns false only after Fail has filled m_result. The state is never reset as a whole, so one
// Reader serves one text.
class Reader {
public:
    LircdParse Run(std::string_view text) {
        if (text.size() > kLargestLircdFileBytes) return Fail(0, "the file is larger than 1 MiB");
        if (LooksBinary(text)) return Fail(0, "not a text file");
        for (std::string_view line : SplitLines(WithoutByteOrderMark(text))) {
            // Counted before the line is read and for blank lines too, so the numbers in messages
            // are 1-based positions in the file.
            ++m_line;
            if (!ReadLine(WithoutComment(line))) return m_result;
        }
        if (m_block != Block::Outside) {
            return Fail(m_line, "the file ends inside remote \"" + m_remote.Name + "\" (begun on line " +
                                    std::to_string(m_remote.Line) + ")");
        }
        m_result.Ok = true;
        return m_result;
    }

private:
    LircdParse Fail(std::int32_t line, const std::string& why) {
        m_result.Ok = false;
        m_result.Remotes.clear();
        m_result.Error = line > 0 ? "line " + std::to_string(line) + ": " + why : why;
        return m_result;
    }

    static std::string_view WithoutComment(std::string_view line) {
        // Without a '#', find returns npos and the min turns that into the full length. The cut is
        // made at the first '#' wherever it stands, even in the middle of a word.
        return line.substr(0, std::min(line.find('#'), line.size()));
    }

    bool ReadLine(std::string_view line) {
        const std::vector<std::string_view> words = SplitWords(line);
        if (words.empty()) return true;
        switch (m_block) {
            case Block::Outside: return ReadOutside(words);
            case Block::Remote: return ReadRemoteLine(words);
            case Block::Codes: return ReadCodeLine(words);
            case Block::RawCodes: return ReadRawLine(words);
        }
        return true;
    }

    // Needs exactly two words, so "begin remote x" does not open a block.
    bool Is(const std::vector<std::string_view>& words, std::string_view a, std::string_view b) {
        return words.size() == 2 && SameWord(words[0], a) && SameWord(words[1], b);
    }

    // lircd reads nothing outside its blocks but "begin remote": a title or a stray word there
    // is passed over.
    bool ReadOutside(const std::vector<std::string_view>& words) {
        if (!Is(words, "begin", "remote")) return true;
        if (m_result.Remotes.size() >= kMostLircdRemotes) {
            Fail(m_line, "more than " + std::to_string(kMostLircdRemotes) + " remotes");
            return false;
        }
        // Everything kept per remote starts afresh here, the name map included, so two remotes may
        // both have a KEY_POWER without either being noted as a repeat.
        m_remote = LircdRemote{};
        m_remote.Line = m_line;
        m_buttonLines.clear();
        m_block = Block::Remote;
        return true;
    }

    bool ReadRemoteLine(const std::vector<std::string_view>& words) {
        if (Is(words, "end", "remote")) {
            if (m_remote.Name.empty()) {
                Fail(m_line, "the remote begun on line " + std::to_string(m_remote.Line) + " has no name");
                return false;
            }
            // The move leaves m_remote unspecified. Nothing reads it until the next "begin remote"
            // assigns a new one.
            m_result.Remotes.push_back(std::move(m_remote));
            m_block = Block::Outside;
            return true;
        }
        if (Is(words, "begin", "codes")) {
            m_block = Block::Codes;
            return true;
        }
        if (Is(words, "begin", "raw_codes")) {
            m_block = Block::RawCodes;
            // Each raw_codes block must name its first button before any durations, even if an
            // earlier block of the same remote had names. The name map is not cleared, so repeats
            // are found across all blocks of the remote.
            m_rawNamed = false;
            return true;
        }
        // Caught before ReadKey, which would otherwise file a misplaced "begin" or "end" under the
        // unsupported keys and carry on in the wrong block.
        if (SameWord(words[0], "begin") || SameWord(words[0], "end")) {
            Fail(m_line, "unexpected \"" + JoinWords(words) + "\" inside a remote");
            return false;
        }
        return ReadKey(words);
    }

    // Returns false in every case, so that a caller can report and stop in one return statement.
    bool BadValue(const std::vector<std::string_view>& words) {
        Fail(m_line, "\"" + std::string(words[0]) + "\" has no usable value");
        return false;
    }

    // A missing word, one that does not parse and one above the limit fail alike, and "into" then
    // keeps its old value. The same upper limit holds for keys that are not durations, such as
    // bits and eps.
    bool Number(const std::vector<std::string_view>& words, std::size_t index, std::int32_t& into) {
        const std::optional<std::int64_t> value =
            index < words.size() ? ParseWholeNumber(words[index]) : std::nullopt;
        if (!value || *value > kLongestLircdMicros) return BadValue(words);
        into = static_cast<std::int32_t>(*value);
        return true;
    }

    bool Code(const std::vector<std::string_view>& words, std::uint64_t& into) {
        const std::optional<std::uint64_t> value = words.size() > 1 ? ParseCode(words[1]) : std::nullopt;
        if (!value) return BadValue(words);
        into = *value;
        return true;
    }

    bool Pair(const std::vector<std::string_view>& words, std::optional<LircdPair>& into) {
        // Read into a local pair first, so a line whose second number is bad leaves the remote's
        // pair as it was.
        LircdPair pair;
        if (!Number(words, 1, pair.Pulse) || !Number(words, 2, pair.Space)) return false;
        into = pair;
        return true;
    }

    // "header 0 0", "repeat 0 0": the older files' way of saying there is none.
    bool OptionalPair(const std::vector<std::string_view>& words, std::optional<LircdPair>& into) {
        if (!Pair(words, into)) return false;
        if (into->Pulse == 0 && into->Space == 0) into.reset();
        return true;
    }

    // toggle_bit N, and repeat_bit N as older files name it; 0 names no bit.
    bool ToggleBit(const std::vector<std::string_view>& words) {
        std::int32_t bit = 0;
        if (!Number(words, 1, bit)) return false;
        // A 0 does not clear a bit named by an earlier line, so "toggle_bit 3" followed by
        // "repeat_bit 0" still leaves 3.
        if (bit > 0) m_remote.ToggleBit = bit;
        return true;
    }

    // Keys are matched in lower case, and a repeated key generally overwrites the earlier value.
    // Number, Code and Pair look only at the words they need, so further words on the line are
    // ignored. A false return means that the whole file is refused.
    bool ReadKey(const std::vector<std::string_view>& words) {
        std::string key(words[0]);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        LircdRemote& r = m_remote;
        if (key == "name") {
            if (words.size() < 2) return BadValue(words);
            r.Name = std::string(words[1]);
            return true;
        }
        if (key == "flags") {
            if (words.size() < 2) return BadValue(words);
            // The words after the key are joined again before splitting, so flags written with
            // spaces between them are handed on together.
            r.Flags = SplitFlags(JoinWords({words.begin() + 1, words.end()}));
            return true;
        }
        if (key == "bits") return Number(words, 1, r.Bits);
        if (key == "eps") return Number(words, 1, r.Eps);
        if (key == "aeps") return Number(words, 1, r.Aeps);
        if (key == "header") return OptionalPair(words, r.Header);
        if (key == "one") return Pair(words, r.One);
        if (key == "zero") return Pair(words, r.Zero);
        if (key == "repeat") return OptionalPair(words, r.Repeat);
        if (key == "ptrail") return Number(words, 1, r.Ptrail);
        if (key == "plead") return Number(words, 1, r.Plead);
        if (key == "pre_data_bits") return Number(words, 1, r.PreDataBits);
        if (key == "pre_data") return Code(words, r.PreData);
        if (key == "post_data_bits") return Number(words, 1, r.PostDataBits);
        if (key == "post_data") return Code(words, r.PostData);
        if (key == "gap") return Number(words, 1, r.Gap);
        if (key == "repeat_gap") return Number(words, 1, r.RepeatGap);
        if (key == "min_repeat") return Number(words, 1, r.MinRepeat);
        if (key == "toggle_bit_mask") return Code(words, r.ToggleBitMask);
        if (key == "rc6_mask") return Code(words, r.Rc6Mask);
        if (key == "toggle_bit" || key == "repeat_bit") return ToggleBit(words);
        if (key == "frequency") return Number(words, 1, r.Frequency);
        if (key == "duty_cycle") return Number(words, 1, r.DutyCycle);
        // Reached only by keys not handled above, so a zero value of a known key is still stored.
        // "foot 0 0" is passed over here, while "foot 500 0" goes on to be noted.
        if (IsHarmlessKey(key) || AllZero(words)) return true;
        // A key that changes the signal in a way of its own: noted, the remote is refused.
        r.UnsupportedKeys.push_back(key + (words.size() > 1 ? " " + JoinWords({words.begin() + 1, words.end()}) : ""));
        return true;
    }

    // The first word is the button's name, the second its code, and any further words are codes
    // sent after it, kept in order in Then.
    bool ReadCodeLine(const std::vector<std::string_view>& words) {
        if (Is(words, "end", "codes")) {
            m_block = Block::Remote;
            return true;
        }
        if (words.size() < 2) {
            Fail(m_line, "button \"" + std::string(words[0]) + "\" has no code");
            return false;
        }
        const std::optional<std::uint64_t> code = ParseCode(words[1]);
        if (!code) {
            Fail(m_line, "button \"" + std::string(words[0]) + "\" has no usable code");
            return false;
        }
        // Asked before the name is looked up, so once the remote is full even a repeated name
        // fails here.
        if (!RoomForButton()) return false;
        LircdButton button{std::string(words[0]), *code, {}};
        // The name is registered before the remaining codes are read. A repeated button's codes
        // are still parsed, so a bad one refuses the file even though the button itself would be
        // set aside.
        const bool first = FirstOfItsName(button.Name);
        for (std::size_t i = 2; i < words.size(); ++i) {
            const std::optional<std::uint64_t> then = ParseCode(words[i]);
            if (!then) {
                Fail(m_line, "button \"" + button.Name + "\" has no usable code");
                return false;
            }
            button.Then.push_back(*then);
        }
        if (first) m_remote.Codes.push_back(std::move(button));
        return true;
    }

    // LIRC looks a button up by its first definition: a later one of the same name is noted
    // (as many notes as a remote may have buttons) and set aside.
    bool FirstOfItsName(const std::string& name) {
        // When the name is already there, emplace changes nothing and returns the existing entry.
        // A third definition is therefore still reported against the line of the first, not of the
        // second.
        const auto [earlier, first] = m_buttonLines.emplace(name, m_line);
        if (!first && m_remote.Notes.size() < kMostLircdButtons) {
            m_remote.Notes.push_back("button \"" + name + "\" on line " + std::to_string(m_line) +
                                     " is defined again: the first, on line " + std::to_string(earlier->second) +
                                     ", is kept, as LIRC looks it up");
        }
        return first;
    }

    bool RoomForButton() {
        // Coded and raw buttons share one limit per remote. Repeats that were set aside do not
        // count, since they are in neither list.
        if (m_remote.Codes.size() + m_remote.RawCodes.size() < kMostLircdButtons) return true;
        Fail(m_line, "more than " + std::to_string(kMostLircdButtons) + " buttons");
        return false;
    }

    bool ReadRawLine(const std::vector<std::string_view>& words) {
        if (Is(words, "end", "raw_codes")) {
            m_block = Block::Remote;
            return true;
        }
        if (SameWord(words[0], "name")) {
            if (words.size() != 2) {
                Fail(m_line, "a raw button's \"name\" needs exactly one name");
                return false;
            }
            if (!RoomForButton()) return false;
            m_rawNamed = true;
            m_rawKept = FirstOfItsName(std::string(words[1]));
            if (m_rawKept) m_remote.RawCodes.push_back({std::string(words[1]), {}});
            // Emptied at every name, so the length limit below counts the durations of one
            // repeated button and not of several together.
            m_setAside.Durations.clear();
            return true;
        }
        if (!m_rawNamed) {
            Fail(m_line, "durations before the first \"name\"");
            return false;
        }
        // m_rawKept is true here only if the latest name line pushed a button, so back() is that
        // button. A repeat's durations go to m_setAside, which keeps them out of the first
        // definition while they are still checked. The reference is taken anew for each line,
        // because a name line may move the vector's elements.
        std::vector<std::int32_t>& durations = m_rawKept ? m_remote.RawCodes.back().Durations : m_setAside.Durations;
        for (std::string_view word : words) {
            const std::optional<std::int64_t> value = ParseWholeNumber(word);
            // Zero is refused along with what does not parse, because the durations alternate
            // between mark and space and each must have a length.
            if (!value || *value < 1 || *value > kLongestLircdMicros) {
                Fail(m_line, "\"" + std::string(word) + "\" is not a duration");
                return false;
            }
            if (durations.size() >= kMostRawDurations) {
                Fail(m_line, "a raw button longer than " + std::to_string(kMostRawDurations) + " durations");
                return false;
            }
            durations.push_back(static_cast<std::int32_t>(*value));
        }
        return true;
    }

    // Built up as the remotes end; Ok is set only once the whole text has been read.
    LircdParse m_result;
    // The remote being read. It joins m_result at its "end remote" and not before.
    LircdRemote m_remote;
    std::map<std::string, std::int32_t> m_buttonLines;  // the current remote's names, and where first
    bool m_rawNamed = false;                             // a raw button's name came in this block
    bool m_rawKept = true;                               // the raw button being read is not a repeat
    LircdRawButton m_setAside;                           // the durations of a repeated raw button
    Block m_block = Block::Outside;
    std::int32_t m_line = 0;
};

}  // namespace

bool LircdRemote::HasFlag(std::string_view flag) const {
    return std::any_of(Flags.begin(), Flags.end(), [&](const std::string& f) { return SameWord(f, flag); });
}

// Finds control characters other than the usual white space. The cast to unsigned matters: where
// char is signed, a byte of 0x80 or more would be negative and count as below 0x20, and UTF-8
// names would be refused. UTF-16 text in plain Latin letters is caught by its zero bytes. Empty
// text is not binary.
bool LooksBinary(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f' && u != '\v';
    });
}

// A new Reader for each call, since it carries its block, line number and result with it.
LircdParse ParseLircdConf(std::string_view text) { return Reader().Run(text); }

}  // namespace zent::formats
