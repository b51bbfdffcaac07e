/*
 * Converts decibels to an amplitude factor: 20 dB gives 10, -20 dB gives 0.1.
 */
#include "capture/captureconfig.h"

#include <QtMath>

double CaptureConfig::inputGainLinear() const
{
    return qPow(10.0, inputGainDb / 20.0);
}
