// The two integer rules of a tunnel's shape that drawing it and running
// through it share: how far its ends stand out with its size, and how far
// an end moves in with its bend.
#pragma once

#include <cstdint>

// The tunnel's length change d in course units: the size in meters; in feet
// three times the size, limited to +-250.
int TunnelExtension(int32_t size, bool feet);

// What a tunnel end moves by, course units, before it is turned by its bend:
// a tenth of the bend angle, towards the side it bends to. sign is -1 for
// the start end and +1 for the far end.
struct TunnelEndShift {
    int dx = 0;
    int dy = 0;
};
TunnelEndShift TunnelBendShift(int bend, int sign);
