// The quick look at the head of a version 2 file for its port count, which lets a list leave
// out the files a program would refuse for their ports without reading them whole.
#include <gtest/gtest.h>

#include <string>

#include "formats/touchstone.h"

namespace {

TEST(TouchstoneHeaderPorts, TheNumberOfPortsLineOfTheHead) {
    const struct {
        std::string head;
        int ports;
    } cases[] = {
        {"[Version] 2.0\n# HZ S RI R 50\n[Number of Ports] 1\n", 1},
        {"! a comment\n  [number OF ports]\t2 ! two\r\n", 2},
        {"[Number of Ports] 16\n", 16},
        {"[Number of Ports] 64\n", 64},
        {"[Number of Ports] 65\n", 0},  // beyond the reader's ports
        {"[Number of Ports] 0\n", 0},
        {"[Number of Ports] 2x\n", 0},
        {"[Number of Ports]\n", 0},
        {"[Number of Ports] 1", 0},  // the head ends inside the line: it may go on
        {"! [Number of Ports] 1\n", 0},
        {"[Network Data]\n[Number of Ports] 1\n", 0},
        {"# HZ S DB R 50\n1 0 0\n", 0},  // version 1: the name says
    };
    for (const auto& c : cases)
        EXPECT_EQ(touchstoneHeaderPorts(c.head.data(), c.head.size()), c.ports) << c.head;
}

}  // namespace
