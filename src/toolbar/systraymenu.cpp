#include "toolbar/systraymenu.h"

bool SysTrayMenu::s_externImFlg = true;
