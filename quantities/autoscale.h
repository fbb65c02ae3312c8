// Round scale limits that hold a curve's values, for the `a` key of the graph screen and the
// export of the command line.
//
// A linear scale gets ten divisions of a step on the 1-2-5 ladder (1, 2, 5, 10, 20, ...), its
// limits whole multiples of the step, the values as near its middle as those allow; the
// smallest such step is taken. No limit lies across zero from the values: values all at or
// above zero (a magnitude) get a MIN at or above zero, values all at or below zero (a gain or
// a reflection in dB) a Max at or below zero, wherever the fields take ten such divisions that
// hold the values. A logarithmic scale gets whole decades. Every limit
// is one a user could type into the scale's field: inside the field's interval, with no more
// decimals than the panel prints and no more characters than the field holds, and it is the very
// number that typing its digits would store.
#pragma once

// The lowest and highest finite values among the points taken.
struct ValueSpan {
    double lowest = 0;
    double highest = 0;
    bool any = false;

    // Points from ... to (both included) of a curve; values that are not finite are passed over.
    void take(const double* values, int from, int to);
};

// What a pair of limits must keep to, from the fields they are typed into and the mode.
struct ScaleRules {
    double typedLow;  // a typed limit lies strictly between typedLow and typedHigh
    double typedHigh;
    int decimals;      // decimals the panel prints of a limit
    int typedChars;    // the most characters a typed entry holds
    bool logarithmic;  // whole decades, strictly above logFloor
    double logFloor;
    // An angle scale keeps its default limits while every value lies within them.
    bool angle;
    double angleMax;
    double angleMin;
};

struct ScaleLimits {
    bool found = false;  // false: no finite value, or no limits the fields would take
    double max = 0;
    double min = 0;
};

ScaleLimits roundLimits(const ValueSpan& values, const ScaleRules& rules);
