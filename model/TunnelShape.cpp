#include "model/TunnelShape.h"

int TunnelExtension(int32_t size, bool feet)
{
    if (!feet)
        return size;
    if (size >= 75)
        return 250;
    if (size <= -75)
        return -250;
    return 3 * size;
}

TunnelEndShift TunnelBendShift(int bend, int sign)
{
    if (bend >= 300) {
        const int k = (360 - bend) / 10;
        return {-sign * k, sign * k};
    }
    if (bend > 0) {
        const int k = bend / 10;
        return {-sign * k, -sign * k};
    }
    return {};
}
