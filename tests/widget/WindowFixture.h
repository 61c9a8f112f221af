// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the window tests open it: every Qt warning printed while it is
// open becomes a failure, and the errors it reports are recorded instead of shown.
#pragma once

#include "TestSupport.h"
#include "ui/Unit1.h"

#include <QStringList>

#include <memory>

class TWindowFixture {
public:
    struct TOptions {
        bool create = true; // raise the creation event, as the application does
        bool activate = false; // wait until the window is active, not only shown
    };

    // Opens the window; false when it was not shown (or made active) in time.
    [[nodiscard]] bool Open(TOptions options);
    [[nodiscard]] bool Open() { return Open(TOptions {}); }
    // Closes the window and returns the Qt warnings printed while it was open.
    QStringList Close();

    TForm1* get() const { return form_.get(); }
    TForm1* operator->() const { return form_.get(); }
    TForm1& operator*() const { return *form_; }
    // The messages the window reported, in order.
    [[nodiscard]] QStringList& Reports() const { return reports_->messages; }

private:
    std::unique_ptr<TWarningTrap> trap_;
    std::unique_ptr<TReportRecorder> reports_;
    std::unique_ptr<TForm1> form_;
};
