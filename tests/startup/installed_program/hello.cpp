/* hello - prints string 1 of its own resources, read through PM. */
#define INCL_WIN
#include <os2.h>

#include <stdio.h>

int main()
{
    HAB hab = WinInitialize(0);
    CHAR text[64] = "";
    WinLoadString(hab, NULLHANDLE, 1, sizeof text, text);
    printf("%s\n", text);
    WinTerminate(hab);
    return text[0] ? 0 : 1;
}
