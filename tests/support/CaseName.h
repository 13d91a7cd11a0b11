#pragma once

// Names for the cases of value-parameterised tests, as gtest and CTest show them. gtest takes
// letters, digits and underscores only, so a case's words run together, each begun in capitals:
// "size with bad parameters" is named SizeWithBadParameters, "OkUnchanged" stays as it is.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace hwtest {

inline std::string Identifier(std::string_view words)
{
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(u)) : c;
        wordStart = false;
    }
    return name;
}

// The name generator for cases that carry their own `name`.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case> &info) const
    {
        return Identifier(info.param.name);
    }
};

} // namespace hwtest
