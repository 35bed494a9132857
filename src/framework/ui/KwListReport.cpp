/*
 * Holds one process-wide factory. Create calls it when one is set and otherwise returns null.
 */
#include "framework/ui/KwListReport.h"

namespace {
TKwListReport::Factory& factory()
{
    static TKwListReport::Factory f;
    return f;
}
} // namespace

void TKwListReport::SetFactory(Factory f)
{
    factory() = std::move(f);
}

std::unique_ptr<TKwListReport> TKwListReport::Create(const Setup& setup)
{
    return factory() ? factory()(setup) : nullptr;
}
