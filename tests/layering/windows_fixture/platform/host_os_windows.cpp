// Where Windows' headers belong.
#include <windows.h>
