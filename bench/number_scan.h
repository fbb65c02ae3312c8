// The bare scan of a file's numbers that a load is measured against.
#pragma once

// The bare number scan of a file's bytes: every word of every line converted by one plain
// routine and summed, comment lines and the option line passed over, a "!" ending a line -
// the least a reader of these bytes must do. Scan is the routine.
template <typename Scan>
double scanNumbers(const char* p, const char* end, Scan scan) {
    double sum = 0.0;
    while (p < end) {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
        if (p < end && (*p == '!' || *p == '#')) {
            while (p < end && *p != '\n') ++p;
            continue;
        }
        if (p < end && *p == '\n') {
            ++p;
            continue;
        }
        if (p == end) break;
        double v = 0.0;
        const char* next = scan(p, end, v);
        if (next == p) {  // not a number: the rest of the line is passed over
            while (p < end && *p != '\n') ++p;
            continue;
        }
        sum += v;
        p = next;
    }
    return sum;
}
