object Form1: TForm1
  Left = 192
  Top = 114
  Width = 696
  Height = 480
  Caption = 'Form1'
  Color = clYellow
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 96
  TextHeight = 13
  object Image1: TImage
    Left = 24
    Top = 16
    Width = 100
    Height = 153
    Picture.Data = {Image1.Picture}
    Proportional = True
    OnMouseDown = Image1MouseDown
  end
  object Image2: TImage
    Left = 144
    Top = 16
    Width = 100
    Height = 153
    Picture.Data = {Image2.Picture}
    Proportional = True
    OnMouseDown = Image2MouseDown
  end
  object Image4: TImage
    Left = 264
    Top = 16
    Width = 100
    Height = 153
    Picture.Data = {Image4.Picture}
    Proportional = True
    OnMouseDown = Image4MouseDown
  end
  object Label1: TLabel
    Left = 368
    Top = 48
    Width = 3
    Height = 13
    Proportional = True
  end
  object Label2: TLabel
    Left = 115
    Top = 216
    Width = 3
    Height = 13
  end
  object Label3: TLabel
    Left = 168
    Top = 216
    Width = 5
    Height = 24
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Image3: TImage
    Left = 48
    Top = 248
    Width = 100
    Height = 97
    Picture.Data = {Image3.Picture}
    Proportional = True
    OnMouseDown = Image3MouseDown
  end
  object Label4: TLabel
    Left = 408
    Top = 24
    Width = 10
    Height = 24
    Caption = 'a'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label5: TLabel
    Left = 408
    Top = 64
    Width = 11
    Height = 24
    Caption = 'b'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label6: TLabel
    Left = 408
    Top = 104
    Width = 10
    Height = 24
    Caption = 'c'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Label7: TLabel
    Left = 408
    Top = 144
    Width = 11
    Height = 24
    Caption = 'd'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -19
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Edit1: TEdit
    Left = 448
    Top = 24
    Width = 57
    Height = 21
    TabOrder = 0
  end
  object Edit2: TEdit
    Left = 448
    Top = 64
    Width = 57
    Height = 21
    TabOrder = 1
  end
  object Edit3: TEdit
    Left = 448
    Top = 104
    Width = 57
    Height = 21
    TabOrder = 2
  end
  object Edit4: TEdit
    Left = 448
    Top = 144
    Width = 57
    Height = 21
    TabOrder = 3
  end
  object Label8: TLabel
    Left = 264
    Top = 184
    Width = 132
    Height = 20
    Caption = ' Середнє арифм.'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'MS Sans Serif'
    Font.Style = []
    ParentFont = False
  end
  object Edit5: TEdit
    Left = 440
    Top = 176
    Width = 65
    Height = 21
    TabOrder = 4
  end
  object Button1: TButton
    Left = 392
    Top = 224
    Width = 97
    Height = 33
    Caption = 'Обчислення'
    TabOrder = 5
    OnClick = Button1Click
  end
end
