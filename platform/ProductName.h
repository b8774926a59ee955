#pragma once
// The program's name, where every floor may take it: the store's folder or
// registry key, the windows' titles. A plain define, for the Windows
// resource compiler too.
#define PRODUCT_NAME "QUORVANDE"
