// clang-format's planted finding: code that is not in the project's style.
int  main( ) {return 0;}
