// Who owns the press of the pointer's buttons. A press belongs to whatever was under the
// pointer when a button went down (a control, a marker, or nothing), until every button is up
// again. Only its owner acts on it, and at most once; a press that began over nothing, or that
// was taken by a screen that has since closed, acts on no control at all. Buttons are compared
// whole: 1 is the left button alone, 2 the right button alone.
//
// Kept with the viewer's state, so that a press still held when one screen hands over to the
// next (the graph screen opening Help, Save As closing) is seen by both as the same press.
#pragma once

// The owner of a press that no control may act on: it began over nothing, or a screen took
// it and handed over while the button was still down.
constexpr int kNoOwner = -1;

struct Press {
    int owner = kNoOwner;  // what was under the pointer when the press began
    int buttons = 0;       // the buttons of the present poll; 0 when no press is going on
    bool acted = false;    // the owner has acted on this press

    // One poll: `under` is what lies under the pointer now. A press begins when a button goes
    // down after a poll with none.
    void track(int pollButtons, int under) {
        if (pollButtons == 0) {
            *this = Press{};
            return;
        }
        if (buttons == 0) {
            owner = under;
            acted = false;
        }
        buttons = pollButtons;
    }
    // True once for the owner `id` while the left (1) or right (2) button alone is down.
    bool take(int id, int button) {
        if (owner != id || acted || buttons != button) return false;
        acted = true;
        return true;
    }
    // A screen that closes while its press is held hands the rest of it to nobody.
    void consume() {
        if (buttons != 0) {
            owner = kNoOwner;
            acted = true;
        }
    }
    bool held(int id) const { return buttons != 0 && owner == id; }

    // For a screen that opens while a button may still be down from the screen before it: any
    // press going on belongs to nobody, and the next one begins after a poll with no button.
    static Press heldByNobody() {
        Press p;
        p.buttons = kUnknownButtons;
        p.acted = true;
        return p;
    }

  private:
    static constexpr int kUnknownButtons = -1;  // matches no button value a poll gives
};
