#include "ProfileReader.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

void AppendUpper(std::string& out, std::string_view s) {
    const std::size_t start = out.size();
    out.append(s);
    for (std::size_t i = start; i < out.size(); ++i)
        if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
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

TProfileReader::TProfileReader(const TLines& lines) {
    for (const auto& line : lines) AddLine(line);
}

TProfileReader::TProfileReader(const TLineViews& lines) {
    for (const auto line : lines) AddLine(line);
}

void TProfileReader::AddLine(std::string_view raw) {
    ++lineNo_;
    const std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') return;
    if (line.front() == '[') {
        std::string_view name = line.substr(1);
        if (const auto close = name.find(']'); close != std::string_view::npos)
            name = name.substr(0, close);
        section_.clear();
        AppendUpper(section_, Trim(name));
        inSection_ = seenSections_.insert(section_).second;
        return;
    }
    if (!inSection_) return;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() > MaxValue) value = value.substr(0, MaxValue);
    values_.try_emplace(MapKey(section_, Trim(line.substr(0, eq))),
                        Value{std::string(value), lineNo_});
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
