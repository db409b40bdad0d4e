[Version] 2.0
# MHz Y MA R 50
[Number of Ports] 1
[Reference]
75
[Begin Information]
[Manufacturer] anything here is skipped
[End Information]
[Network Data]
7 0.02 0
[End]
