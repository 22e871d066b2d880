// Rows of a table of faulty window definitions, each with the failure it must give.
#pragma once

#include "Exception.h"

#include <gtest/gtest.h>

#include <string>

struct DefinitionCase {
    std::string name;
    std::string text;
    std::string message;
};

// The row's name, for the test's name.
inline std::string DefinitionCaseName(const testing::TestParamInfo<DefinitionCase>& row)
{
    return row.param.name;
}

// Runs read, which must fail with the row's message.
template <typename Read>
void ExpectDefinitionFailure(const DefinitionCase& row, Read&& read)
{
    try {
        read(row.text);
        ADD_FAILURE() << "the definition was accepted";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), row.message);
    }
}
