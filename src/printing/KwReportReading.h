#pragma once

#include "printing/KwReportTable.h"

// A report's rows being read, the slow part of them in the background (on connections of their
// own), so that a window can stay responsive and show its progress meanwhile: the background
// part starts when the reading is made, Prepare() reads the rest on the program's connection
// meanwhile, the window asks Ready() until the background part is in, then takes Rows(); or it
// gives up with Cancel().
class TKwReportReading
{
public:
    virtual ~TKwReportReading() = default;

    // Reads what is read on the program's connection while the background part runs.
    virtual void Prepare() = 0;

    // True when Rows() will not wait for the background part.
    virtual bool Ready() const = 0;
    // Stops the background part soon; Rows() is not asked for afterwards.
    virtual void Cancel() = 0;
    // The report's rows (waiting for the background part when it is not in yet). Throws the
    // read's error (EDatabaseError) once, whichever part of it failed.
    virtual TKwReportTablePtr Rows() = 0;
};
