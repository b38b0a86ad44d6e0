// The desktop entry of the chat client.
int main() { return 0; }
