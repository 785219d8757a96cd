#pragma once
// How many cores this process may run on.

namespace folivra {

// The cores of the process's affinity mask (taskset, cgroups' cpusets), at least 1.
int UsableCores();

}  // namespace folivra
