#pragma once
// The older 24Q editor's grid hooks (loads, saves, checks, totals), made on
// every window of the Older edition.
namespace tds::salary {
void InstallOlderGridPages();
} // namespace tds::salary
