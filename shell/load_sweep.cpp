// Loading a file into a viewer (see load_sweep.h).
#include "shell/load_sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "core/port_choices.h"
#include "core/sweep_data.h"
#include "platform/files.h"
#include "quantities/derive_sweep.h"
#include "shell/pair_conversion.h"

static_assert(kTouchstoneMaxPoints == kMaxPoints, "the stores hold every point a file may hold");

namespace {

bool holds(const Network& net, int row, int col) {
    return row <= net.portCount && col <= net.portCount;
}

using StoredValues = std::vector<float, UnclearedAllocator<float>>;

// The parameters of a file that the program may show - each port's reflection, or every
// transmission between two ports, as the "Parameter:" field's choices and the first two
// parameters take them - in the stores' dB and degrees, converted as the file is read: the
// file's doubles of a point are not kept past it. The frequencies, lines and reference
// impedances are net's (whose pairs stay empty).
struct StoredNetwork {
    Network net;
    int ports = 0;
    int kept = 0;           // parameters kept of each point
    std::vector<int> slot;  // S(r, c)'s place among a point's kept values: slot[(r-1) n + c-1]
    StoredValues db;        // point k's values from k * kept on
    StoredValues deg;
    std::vector<int> firstBad;  // each kept parameter's first point the stores cannot hold
    std::vector<char> shown;    // by slot: a parameter the program may show (not only kept for
                                // the two-port quantities of another)

    int slotOf(int row, int col) const {
        if (row > ports || col > ports) return -1;
        return slot[static_cast<size_t>((row - 1) * ports + (col - 1))];
    }
    // The first point at which S(row, col) does not fit the stores, or -1.
    int firstUnstorable(int row, int col) const {
        const int s = slotOf(row, col);
        return s < 0 ? -1 : firstBad[static_cast<size_t>(s)];
    }
    // The first point at which any parameter kept does not fit the stores, or -1.
    int firstUnstorable() const {
        int first = -1;
        for (size_t s = 0; s < firstBad.size(); ++s) {
            const int k = firstBad[s];
            if (shown[s] && k >= 0 && (first < 0 || k < first)) first = k;
        }
        return first;
    }
};

// Pairs converted together: the conversion takes four at a time, whatever the port count.
constexpr size_t kStagedPairs = 1024;

// What the reader gives each point to: its kept pairs are gathered and converted in groups
// into the stored values; the progress goes on to the watcher.
class StoringReceiver : public PointReceiver {
  public:
    StoringReceiver(StoredNetwork& out, bool reflections, LoadWatcher* watcher, uint64_t total)
        : out_(out), reflections_(reflections), watcher_(watcher), total_(total) {}

    void begin(int ports, PairFormat format, size_t pointsGuess) override {
        format_ = format;
        out_.ports = ports;
        out_.slot.assign(static_cast<size_t>(ports * ports), -1);
        out_.kept = 0;
        out_.shown.clear();
        // transview keeps the reflections as well: its two-port quantities (stability, the
        // largest gain) read all four parameters of a transmission's two ports.
        for (int r = 0; r < ports; ++r)
            for (int c = 0; c < ports; ++c)
                if ((r == c) == reflections_ || !reflections_) {
                    out_.slot[static_cast<size_t>(r * ports + c)] = out_.kept++;
                    out_.shown.push_back((r == c) == reflections_);
                    where_.push_back(r * ports + c);
                }
        out_.firstBad.assign(static_cast<size_t>(out_.kept), -1);
        const size_t values = pointsGuess * static_cast<size_t>(out_.kept);
        out_.db.clear();
        out_.deg.clear();
        out_.db.reserve(values);
        out_.deg.reserve(values);
        staged_.reserve(std::max(kStagedPairs, where_.size()));
    }

    void point(int k, const ParameterPair* matrix) override {
        (void)k;
        if (staged_.size() + where_.size() > staged_.capacity()) convertStaged();
        for (int i : where_) staged_.push_back(matrix[i]);
    }

    void reached(size_t bytes) override {
        if (watcher_ != nullptr) watcher_->reached(bytes, total_);
    }

    // Converts the pairs still waiting; called once the reading is done.
    void finish() { convertStaged(); }

  private:
    void convertStaged() {
        const size_t at = out_.db.size();
        const int n = static_cast<int>(staged_.size());
        out_.db.resize(at + staged_.size());
        out_.deg.resize(at + staged_.size());
        for (int i = 0; i < n;) {
            const int bad = pairsToDbDeg(format_, staged_.data() + i, 1, n - i,
                                         out_.db.data() + at + i, out_.deg.data() + at + i);
            if (bad < 0) break;
            const size_t value = at + static_cast<size_t>(i + bad);
            const size_t kept = static_cast<size_t>(out_.kept);
            int& first = out_.firstBad[value % kept];
            if (first < 0) first = static_cast<int>(value / kept);
            i += bad + 1;
        }
        staged_.clear();
    }

    StoredNetwork& out_;
    const bool reflections_;
    LoadWatcher* const watcher_;
    const uint64_t total_;
    PairFormat format_ = PairFormat::RI;
    std::vector<int> where_;  // the kept pairs' places in a point's matrix
    std::vector<ParameterPair> staged_;
};

// S(t.row, t.col) of the stored network into the trace's values in dB and degrees, with its
// port's reference impedance. A parameter beyond the file's ports leaves the trace without
// values.
void fillTrace(const StoredNetwork& s, Trace& t) {
    t.label = parameterName(t.row, t.col);
    const int slot = s.slotOf(t.row, t.col);
    const int n = holds(s.net, t.row, t.col) && slot >= 0 ? s.net.points() : 0;
    t.filled = true;
    if (n == 0) {
        t.clear();
        t.filled = true;
        return;
    }
    t.valuesChanged();
    t.db.resize(static_cast<size_t>(n));
    t.deg.resize(static_cast<size_t>(n));
    t.refImpedance = s.net.referenceImpedances[static_cast<size_t>(t.col - 1)];
    const size_t kept = static_cast<size_t>(s.kept);
    const float* db = s.db.data() + slot;
    const float* deg = s.deg.data() + slot;
    for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
        t.db[k] = db[k * kept];
        t.deg[k] = deg[k * kept];
    }
}

// The network of the loaded file, and the record the next load reads into; a file that is
// taken swaps the two. The sweep's traces are filled from loaded when first shown. spare is
// the trace the next load fills with the first parameter, so that a refused file leaves the
// shown one as it was.
struct LoadRecords : TraceSource {
    StoredNetwork loaded;
    StoredNetwork read;
    Trace spare;
    void fill(Trace& t) const override {
        fillTrace(loaded, t);
        t.source = this;
    }
};

LoadRecords& loadRecordsOf(Viewer& v) {
    if (!v.loadRecords) v.loadRecords = std::make_unique<LoadRecords>();
    return *static_cast<LoadRecords*>(v.loadRecords.get());
}

std::string lineReason(int line, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "line %d: %s", line, what);
    return text;
}

// A record of more values than a full four-port file's is not kept for the next load.
constexpr size_t kKeptValues = static_cast<size_t>(kTouchstoneMaxPoints) * 16;

}  // namespace

LoadOutcome loadSweep(Viewer& v, const char* data, size_t size, const std::string& name,
                      LoadWatcher* watcher) {
    const Program& prog = v.prog;
    ViewerState& st = v.st;
    SweepData& sd = v.sd;
    LoadOutcome out;

    // A name of more ports than are read is read as such, and refused with its count.
    int ports = touchstoneNamedPorts(name);
    if (ports == 0) ports = prog.filePorts;
    LoadRecords& records = loadRecordsOf(v);
    StoredNetwork& stored = records.read;
    Network& net = stored.net;
    StoringReceiver receiver(stored, showsReflections(prog), watcher, size);
    stored.ports = 0;
    stored.kept = 0;
    stored.db.clear();
    stored.deg.clear();
    stored.firstBad.clear();
    if (!readTouchstone(data, size, ports, net, out.reason, &receiver)) return out;
    receiver.finish();
    const int n = net.points();
    if (n < kMinPoints) {
        char text[64];
        std::snprintf(text, sizeof text, "%d %s; at least %d are needed", n,
                      n == 1 ? "point" : "points", kMinPoints);
        out.reason = text;
        return out;
    }
    ports = net.portCount;
    const ShownParameter& first = prog.shown[0];
    const ShownParameter& second = prog.shown[1];
    if (!holds(net, first.row, first.col)) {
        out.reason = prog.fewPortsReason;
        return out;
    }

    // Every parameter the field may show must fit the stores; the first file's choice shows
    // the program's parameters, the first of them checked before the second.
    int beyond = ports > 2 ? stored.firstUnstorable() : -1;
    if (beyond < 0) beyond = stored.firstUnstorable(first.row, first.col);
    if (beyond < 0 && holds(net, second.row, second.col))
        beyond = stored.firstUnstorable(second.row, second.col);
    if (beyond >= 0) {
        out.reason = lineReason(net.lines[static_cast<size_t>(beyond)], "a value out of range");
        return out;
    }
    Trace& t = records.spare;
    t.row = first.row;
    t.col = first.col;
    t.sweep = &sd.sweep;
    fillTrace(stored, t);
    t.source = &records;
    sd.sweep.read.assign(net.frequencies.begin(), net.frequencies.begin() + n);
    std::swap(sd.param[0], t);
    Trace& s2 = sd.param[1];
    s2.row = second.row;
    s2.col = second.col;
    s2.filled = false;
    st.portCount = ports;
    if (ports > 2) {
        st.portChoice = 1;
        st.paramChoice = kParamFirst;
    }

    std::swap(records.loaded, records.read);
    if (records.read.db.capacity() > kKeptValues) records.read = StoredNetwork();
    sd.source = &records;

    st.displayMode = 0;
    deriveSweep(prog, st, sd, n);
    // Every point holds data after a load and no stepping runs; limits that were crossed for
    // the previous file no longer hold back this one's redraws, and no marker is caught.
    st.scanDone = 1;
    st.stepping = 0;
    st.scale1Error = st.scale2Error = st.freqError = 0;
    for (Marker& m : st.markers) m.grab = 0;
    out.ok = true;
    return out;
}

void showPortChoice(Viewer& v, int choice) {
    const Network& net = loadRecordsOf(v).loaded.net;
    if (net.portCount <= 2) return;
    const int count = portChoiceCount(v.prog, net.portCount);
    v.st.portChoice = choice < 1 ? count : (choice > count ? 1 : choice);
    const PortChoice c = portChoice(v.prog, net.portCount, v.st.portChoice);
    // The traces of the choice are filled, and their impedances and phases followed, at the
    // next conversion.
    Trace* const params = v.sd.param;
    params[0].row = c.row;
    params[0].col = c.col;
    params[0].filled = false;
    if (c.pair) {
        params[1].row = c.row2;
        params[1].col = c.col2;
        params[1].filled = false;
    }
    v.st.paramChoice = c.pair ? kParamBoth : kParamFirst;
}
