#include "HandlerGuard.h"

void HandlerGuard::Report(const std::string& text) {
    reporting_ = true;
    try {
        boxes_.Ok(text.empty() ? std::string("Unexpected error") : text);
    } catch (const std::exception&) {
        // A box that cannot be shown must not keep the program from ending.
    }
    reporting_ = false;
    try {
        program_.End(1);
    } catch (const ProgramEnded&) {
    }
}
