// The one way from the toolkit into the layer and the program: failures are reported, never passed on
// to Qt.
#pragma once

#include "Exception.h"

#include <exception>
#include <new>

// Hands the failure to the application's report (TApplication::HandleException, beside which it lives).
void ReportToApplication(const std::exception& failure);

// The failure report itself failed, and no box can tell of it: the failure goes to the standard error
// stream and the program ends with exit code 1.
[[noreturn]] void ReportLastResort(const std::exception& failure) noexcept;

template <typename Handler>
void Dispatch(Handler&& handler) noexcept
{
    try {
        try {
            handler();
        } catch (const std::bad_alloc&) {
            ReportToApplication(Exception(FailureText::OutOfMemory));
        } catch (const std::exception& failure) {
            ReportToApplication(failure);
        }
    } catch (const std::exception& failure) {
        ReportLastResort(failure);
    }
}
