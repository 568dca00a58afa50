# What the program does on its streams, said once: run_program.cmake holds
# each run of the program to these, and check_promises.cmake holds the README
# and the manual page to them (promises.txt says which sentence promises which).
set(fact_written_status 0)
set(fact_write_error_status 1)
set(fact_write_error "hamming: write error")
set(fact_reason_separator ": ")
set(fact_full_reason "No space left on device")
set(fact_closed_reason "Bad file descriptor")
set(fact_close_reason "Input/output error")
set(fact_pipe_signal SIGPIPE)
set(fact_pipe_status 141)
set(fact_pipe_reason "Broken pipe")
set(fact_size_signal SIGXFSZ)
set(fact_size_status 153)
set(fact_size_reason "File too large")
# A signal's own action leaves nothing on standard error.
set(fact_signal_message "")
