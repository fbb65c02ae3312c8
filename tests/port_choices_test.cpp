// The choices of the "Parameter:" field for files of more than two ports: their order in each
// program, every parameter once, and their names.
#include "core/port_choices.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "apps/programs.h"

namespace {

std::string named(const PortChoice& c) {
    return portChoiceName(c);
}

TEST(PortChoices, EachProgramsOrder) {
    const Program& refl = reflviewProgram();
    const Program& trans = transviewProgram();
    EXPECT_TRUE(showsReflections(refl));
    EXPECT_FALSE(showsReflections(trans));
    // reflview: each port's reflection, then pairs of them.
    ASSERT_EQ(portChoiceCount(refl, 5), 7);
    const char* const refl5[] = {"s11", "s22", "s33", "s44", "s55", "s11 & s22", "s33 & s44"};
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(named(portChoice(refl, 5, k)), refl5[k - 1]) << k;
    // transview: each pair of ports forward then reverse, then the two together.
    ASSERT_EQ(portChoiceCount(trans, 3), 9);
    const char* const trans3[] = {"s21", "s12",       "s31",       "s13",      "s32",
                                  "s23", "s21 & s12", "s31 & s13", "s32 & s23"};
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(named(portChoice(trans, 3, k)), trans3[k - 1]) << k;
    EXPECT_EQ(named(portChoice(trans, 4, 7)), "s41");
    // Outside the choices reads the first.
    EXPECT_EQ(named(portChoice(trans, 3, 0)), "s21");
    EXPECT_EQ(named(portChoice(refl, 3, 5)), "s11");
}

TEST(PortChoices, EveryParameterOnceAndEveryNameFitsTheField) {
    for (const Program* p : {&reflviewProgram(), &transviewProgram()}) {
        for (int ports = 3; ports <= 16; ++ports) {
            SCOPED_TRACE(std::string(p->name) + " " + std::to_string(ports));
            std::set<std::pair<int, int>> singles, pairs;
            const int count = portChoiceCount(*p, ports);
            for (int k = 1; k <= count; ++k) {
                const PortChoice c = portChoice(*p, ports, k);
                EXPECT_LE(named(c).size(), 13u) << named(c);
                EXPECT_TRUE(c.row >= 1 && c.row <= ports && c.col >= 1 && c.col <= ports);
                EXPECT_EQ(c.row == c.col, showsReflections(*p));
                if (!c.pair) {
                    EXPECT_TRUE(singles.insert({c.row, c.col}).second);
                    EXPECT_TRUE(pairs.empty()) << "a single after the pairs";
                } else {
                    EXPECT_TRUE(pairs.insert({c.row, c.col}).second);
                    // The pair: reflview the next port's reflection, transview the reverse.
                    if (showsReflections(*p))
                        EXPECT_EQ(std::make_pair(c.row2, c.col2),
                                  std::make_pair(c.row + 1, c.row + 1));
                    else
                        EXPECT_EQ(std::make_pair(c.row2, c.col2), std::make_pair(c.col, c.row));
                }
            }
            const size_t n = static_cast<size_t>(ports);
            EXPECT_EQ(singles.size(), showsReflections(*p) ? n : n * (n - 1));
            EXPECT_EQ(pairs.size(), showsReflections(*p) ? n / 2 : n * (n - 1) / 2);
        }
    }
}

TEST(PortChoices, NamesWithTwoDigitIndexes) {
    EXPECT_EQ(parameterName(3, 3), "s33");
    EXPECT_EQ(parameterName(12, 3), "s12,3");
    EXPECT_EQ(parameterName(3, 12), "s3,12");
    EXPECT_EQ(parameterName(10, 10), "s10,10");
    EXPECT_EQ(portChoiceName({11, 11, true, 12, 12}), "s11,11&s12,12");
    EXPECT_EQ(portChoiceName({9, 3, true, 3, 9}), "s93 & s39");
    EXPECT_EQ(portChoiceName({10, 3, true, 3, 10}), "s10,3 & s3,10");
    EXPECT_EQ(portChoiceName({16, 15, true, 15, 16}), "s16,15&s15,16");
}

TEST(PortChoices, NamedAsTheFieldWritesThem) {
    const Program& refl = reflviewProgram();
    const Program& trans = transviewProgram();
    // The choice numbers worked out from each program's order: transview's singles of 16
    // ports are 2 x 120, the pair of ports (i, j), j < i, coming after the (i - 1)(i - 2) / 2
    // of the rows above it; s12,3 is pair 55 + 2 = 57 counted from 0.
    const struct {
        const Program* prog;
        int ports;
        const char* text;
        int choice;  // 0: none of the field's
    } cases[] = {
        {&refl, 4, "s33", 3},
        {&refl, 4, "S44", 4},
        {&refl, 4, " s22 ", 2},
        {&refl, 4, "s11 & s22", 5},
        {&refl, 4, "S11&S22", 5},
        {&refl, 4, "s44,s33", 6},
        {&refl, 4, "s33 & s44", 6},
        {&refl, 4, "s55", 0},
        {&refl, 4, "s21", 0},
        {&refl, 4, "s22 & s33", 0},
        {&refl, 4, "s33 & s33", 0},
        {&refl, 4, "s1,1", 0},
        {&refl, 4, "s33,", 0},
        {&refl, 4, "&s33", 0},
        {&refl, 4, "s11,s22,s33", 0},
        {&refl, 4, "", 0},
        {&refl, 16, "s10,10", 10},
        {&refl, 16, "S16,16", 16},
        {&refl, 16, "s15,15 & s16,16", 24},
        {&refl, 16, "s16,16,s15,15", 24},
        {&refl, 16, "s16,16&s15,15", 24},
        {&refl, 16, "s1010", 0},
        {&trans, 4, "s21", 1},
        {&trans, 4, "s12", 2},
        {&trans, 4, "s41", 7},
        {&trans, 4, "s14", 8},
        {&trans, 4, "s34", 12},
        {&trans, 4, "s21,s12", 13},
        {&trans, 4, "s12 & s21", 13},
        {&trans, 4, "s34 & s43", 18},
        {&trans, 4, "s22", 0},
        {&trans, 4, "s21 & s31", 0},
        {&trans, 16, "s12,3", 115},
        {&trans, 16, "s3,12", 116},
        {&trans, 16, "s12,3 & s3,12", 240 + 58},
        {&trans, 16, "S3,12,S12,3", 240 + 58},
        {&trans, 16, "s15,16", 240},
        {&trans, 16, "s16,15&s15,16", 360},
        {&trans, 16, "s123", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.prog->name) + " " + std::to_string(c.ports) + " '" + c.text +
                     "'");
        EXPECT_EQ(portChoiceNamed(*c.prog, c.ports, c.text), c.choice);
    }
    // Every choice of every file by the name its field shows.
    for (const Program* p : {&refl, &trans})
        for (int ports = 3; ports <= 16; ++ports)
            for (int k = 1; k <= portChoiceCount(*p, ports); ++k)
                ASSERT_EQ(portChoiceNamed(*p, ports, named(portChoice(*p, ports, k))), k)
                    << p->name << " " << ports << " " << k;
}

}  // namespace
