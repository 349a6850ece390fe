#include "ProfileReader.h"

#include <unordered_set>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

void AppendUpper(std::string& out, std::string_view s) {
    for (char c : s) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string MapKey(std::string_view section, std::string_view key) {
    std::string k;
    k.reserve(section.size() + key.size() + 1);
    AppendUpper(k, section);
    k += '\n';
    AppendUpper(k, key);
    return k;
}

}  // namespace

TProfileReader::TProfileReader(const TLines& lines) { Parse(lines); }
TProfileReader::TProfileReader(const TLineViews& lines) { Parse(lines); }

template <typename Lines>
void TProfileReader::Parse(const Lines& lines) {
    std::unordered_set<std::string> seenSections;
    bool inSection = false;  // inside the first occurrence of a section
    std::string section;
    int lineNo = 0;
    for (const auto& raw : lines) {
        ++lineNo;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            if (const auto close = name.find(']'); close != std::string_view::npos)
                name = name.substr(0, close);
            section.clear();
            AppendUpper(section, Trim(name));
            inSection = seenSections.insert(section).second;
            continue;
        }
        if (!inSection) continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view value = Trim(line.substr(eq + 1));
        if (value.size() > MaxValue) value = value.substr(0, MaxValue);
        values_.try_emplace(MapKey(section, Trim(line.substr(0, eq))),
                            Value{std::string(value), lineNo});
    }
}

std::optional<TProfileReader::Value> TProfileReader::Find(std::string_view section,
                                                          std::string_view key) const {
    const auto it = values_.find(MapKey(section, key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string TProfileReader::ReadString(std::string_view section, std::string_view key,
                                       std::string_view defaultValue) const {
    if (auto v = Find(section, key)) return std::move(v->text);
    return std::string(defaultValue);
}
