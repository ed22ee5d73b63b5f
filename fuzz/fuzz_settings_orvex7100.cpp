// The Orvex 7100 utility's settings pages loading any file (see pageloader.h).
#include "pageloader.h"
#include "pagetable.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    pageloader::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static pageloader::Rig rig(Orvex7100::profile());
    rig.run(data, size);
    return 0;
}
