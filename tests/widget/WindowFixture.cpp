// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include <QtTest>

bool TWindowFixture::Open(TOptions options)
{
    // The trap is made before the form and taken only after the form is destroyed in Close, so
    // warnings printed while the form is built or torn down are caught as well.
    trap_ = std::make_unique<TWarningTrap>();
    reports_ = std::make_unique<TReportRecorder>();
    form_ = std::make_unique<TForm1>();
    if (options.create)
        form_->DoCreate();
    form_->show();
    if (!options.activate)
        return QTest::qWaitForWindowExposed(form_.get());
    form_->activateWindow();
    return QTest::qWaitForWindowActive(form_.get());
}

QStringList TWindowFixture::Close()
{
    // The form is reset first, so any report or warning it raises while being destroyed still
    // reaches the recorder and the trap.
    form_.reset();
    reports_.reset();
    QStringList warnings = trap_ ? trap_->Take() : QStringList();
    trap_.reset();
    return warnings;
}
