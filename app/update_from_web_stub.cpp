// The program without its update from the web: the item stays hidden and does nothing.
#include "update_from_web.h"

bool UpdateFromWebAvailable()
{
    return false;
}

void OpenUpdateFromWeb(CommandWindow&)
{ }
