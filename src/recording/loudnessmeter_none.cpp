/*
 * Implements the meter as an inert stub: begin() refuses every format, so a caller that checks its
 * result feeds nothing, and finish() returns a default result whose valid flag is false, which
 * LoudnessJob takes as nothing to write.
 */
#include "recording/loudnessmeter.h"

// A build without the loudness library: recordings get no loudness sidecar.
struct LoudnessMeter::State
{
};

LoudnessMeter::LoudnessMeter() : LoudnessMeter(Options()) {}

LoudnessMeter::LoudnessMeter(const Options &options) : m_options(options) {}

LoudnessMeter::~LoudnessMeter() = default;

bool LoudnessMeter::isSupported()
{
    return false;
}

bool LoudnessMeter::begin(const AudioFormat &, qint64)
{
    return false;
}

bool LoudnessMeter::isActive() const
{
    return false;
}

void LoudnessMeter::addBlock(const QByteArray &, qint64) {}

void LoudnessMeter::addFrames(const qint16 *, qint64, qint64) {}

qint64 LoudnessMeter::frames() const
{
    return 0;
}

LoudnessResult LoudnessMeter::finish()
{
    return {};
}
