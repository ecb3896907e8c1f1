// The program's start-up: the desktop counterpart of the platform's native start-up hook.
int main() { return 0; }
